#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "support/PixelSurface.h"
#include "support/ReferenceLine.h"

namespace orbenza {
namespace {

using testing::PixelPos;
using testing::PixelSurface;
using testing::ReferenceLine;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Draws one red line on a black surface.
PixelSurface DrawLine(int w, int h, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                      std::int32_t y1) {
  PixelSurface s(w, h, kBlack);
  s.SetPenColor(kRed);
  s.MoveTo(x0, y0);
  s.LineTo(x1, y1);
  return s;
}

// Every pixel of the surface is red exactly when it is one of `expected`.
void ExpectExactly(const PixelSurface& s, const std::vector<PixelPos>& expected) {
  std::set<std::pair<std::int64_t, std::int64_t>> inside;
  for (const PixelPos& p : expected) {
    if (p.X >= 0 && p.Y >= 0 && p.X < s.Width() && p.Y < s.Height()) inside.insert({p.X, p.Y});
  }
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) {
      ASSERT_EQ(s.Pixel(x, y) == kRed, inside.count({x, y}) == 1) << "pixel " << x << "," << y;
    }
  }
  // Only pixels inside the area are written, each once.
  EXPECT_EQ(s.PixelWrites(), static_cast<std::int64_t>(inside.size()));
}

TEST(LineTo, CoversTheStartPixelAndNotTheEndPixel) {
  PixelSurface s(10, 10, kBlack);
  s.SetPenColor(kWhite);
  s.MoveTo(2, 3);
  s.LineTo(6, 3);
  for (int x = 2; x <= 5; ++x) EXPECT_EQ(s.Pixel(x, 3), kWhite) << x;
  EXPECT_EQ(s.Pixel(6, 3), kBlack);
  EXPECT_EQ(s.Count(kWhite), 4);
  // The pen stays at the end: the next line starts there and covers it.
  s.SetPenColor(kRed);
  s.LineTo(6, 6);
  for (int y = 3; y <= 5; ++y) EXPECT_EQ(s.Pixel(6, y), kRed) << y;
  EXPECT_EQ(s.Pixel(6, 6), kBlack);
}

TEST(LineTo, OfZeroLengthDrawsNothing) {
  PixelSurface s = DrawLine(10, 10, 4, 4, 4, 4);
  EXPECT_EQ(s.Count(kRed), 0);
  EXPECT_EQ(s.PixelWrites(), 0);
}

struct TieLine {
  const char* Name;
  int X0, Y0, X1, Y1;
  std::vector<PixelPos> Pixels;
};

void PrintTo(const TieLine& c, std::ostream* os) { *os << c.Name; }

class HalfwaySteps : public ::testing::TestWithParam<TieLine> {};

// A step exactly halfway between two pixels takes the upper one of a flat line
// and the left one of a steep line, in whichever direction the line is drawn.
TEST_P(HalfwaySteps, TakeTheUpperOrLeftPixel) {
  const TieLine& c = GetParam();
  ExpectExactly(DrawLine(10, 10, c.X0, c.Y0, c.X1, c.Y1), c.Pixels);
}

INSTANTIATE_TEST_SUITE_P(
    EightWays, HalfwaySteps,
    ::testing::Values(TieLine{"FlatDownRight", 0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
                    TieLine{"FlatUpLeft", 4, 1, 0, 0, {{4, 1}, {3, 1}, {2, 0}, {1, 0}}},
                    TieLine{"FlatUpRight", 0, 1, 4, 0, {{0, 1}, {1, 1}, {2, 0}, {3, 0}}},
                    TieLine{"FlatDownLeft", 4, 0, 0, 1, {{4, 0}, {3, 0}, {2, 0}, {1, 1}}},
                    TieLine{"SteepDownRight", 0, 0, 1, 4, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},
                    TieLine{"SteepUpLeft", 1, 4, 0, 0, {{1, 4}, {1, 3}, {0, 2}, {0, 1}}},
                    TieLine{"SteepDownLeft", 1, 0, 0, 4, {{1, 0}, {1, 1}, {0, 2}, {0, 3}}},
                    TieLine{"SteepUpRight", 0, 4, 1, 0, {{0, 4}, {0, 3}, {0, 2}, {1, 1}}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(LineTo, DrawnBackOverASegmentAddsOnlyTheEndPixel) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> coord(-20, 60);
  for (int n = 0; n < 2000; ++n) {
    const int x0 = coord(rng), y0 = coord(rng), x1 = coord(rng), y1 = coord(rng);
    if (x0 == x1 && y0 == y1) continue;
    SCOPED_TRACE(::testing::Message() << "(" << x0 << "," << y0 << ")-(" << x1 << "," << y1 << ")");
    PixelSurface there = DrawLine(41, 29, x0, y0, x1, y1);
    PixelSurface back = DrawLine(41, 29, x1, y1, x0, y0);
    // Both ends covered: the line there and back, and each way with its end pixel.
    PixelSurface both = there;
    both.LineTo(x0, y0);
    there.SetPixel(x1, y1, kRed);
    back.SetPixel(x0, y0, kRed);
    ASSERT_TRUE(there == back);
    ASSERT_TRUE(both == back);
  }
}

TEST(LineTo, ClippedEqualsTheUnclippedWalkOnRandomLines) {
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> coord(-60, 110);
  for (int n = 0; n < 3000; ++n) {
    const int x0 = coord(rng), y0 = coord(rng), x1 = coord(rng), y1 = coord(rng);
    SCOPED_TRACE(::testing::Message() << "(" << x0 << "," << y0 << ")-(" << x1 << "," << y1 << ")");
    ExpectExactly(DrawLine(41, 29, x0, y0, x1, y1), ReferenceLine(x0, y0, x1, y1));
    if (HasFatalFailure()) return;
  }
}

struct HugeLine {
  const char* Name;
  std::int32_t X0, Y0, X1, Y1;
  // A line the unclipped walk can follow, with the same pixels in the area, and
  // how many of its pixels to walk.
  std::int32_t Rx0, Ry0, Rx1, Ry1;
  std::int64_t RefPixels;
};

void PrintTo(const HugeLine& c, std::ostream* os) { *os << c.Name; }

class HugeLines : public ::testing::TestWithParam<HugeLine> {};

TEST_P(HugeLines, GiveTheUnclippedPixelsInsideTheArea) {
  const HugeLine& c = GetParam();
  ExpectExactly(DrawLine(100, 60, c.X0, c.Y0, c.X1, c.Y1),
                ReferenceLine(c.Rx0, c.Ry0, c.Rx1, c.Ry1, c.RefPixels));
}

INSTANTIATE_TEST_SUITE_P(
    FarEnds, HugeLines,
    ::testing::Values(
        // Leaving the area from inside: the first pixels are the whole story.
        HugeLine{"FromInsideFlat", 5, 7, 2000000000, 1000000007, 5, 7, 2000000000, 1000000007, 200},
        HugeLine{"FromInsideSteep", 50, 3, -999999999, 2000000000, 50, 3, -999999999, 2000000000,
                 200},
        // Slope 1/2 from far to far: the same pixels as the short line through the origin.
        HugeLine{"ThroughFlat", -1000000000, -500000000, 1000000000, 500000000, 0, 0, 200, 100,
                 200},
        HugeLine{"ThroughSteep", 20000000, -1000000000, -40000000, 2000000000, 0, 0, -20, 1000,
                 1000},
        // Corner to corner of the int32 range: the diagonal x = y.
        HugeLine{"Int32Diagonal", kMin, kMin, kMax, kMax, 0, 0, 200, 200, 200},
        HugeLine{"Int32DiagonalBack", kMax, kMax, kMin, kMin, 200, 200, -1, -1, 202},
        // Far outside and never crossing the area.
        HugeLine{"Missing", kMin, 100, kMax, 100, 0, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace orbenza
