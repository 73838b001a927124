/*
 * Draws a figure of 19 joined points and checks its lines, labels and turning against a separate
 * description of the frame. The fixture generates the figure in the table, and each DrawStructure
 * turns the stored points by the view's Spin, writes their screen positions back and draws lines
 * and, if asked, labels. The expected pixels are built from those screen positions, so they can be
 * worked out only after a drawing. Most tests keep Spin at zero, so that the figure stays still
 * between drawings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "structures/Figures.h"
#include "support/PixelSurface.h"
#include "support/ReferenceLine.h"
#include "support/ViewSetup.h"
#include "views/Pictures.h"
#include "views/Projection.h"

namespace orbenza {
namespace {

using testing::PixelSurface;

constexpr int kW = 800, kH = 600;

struct Edge {
  int A, B;
};

// The frame: point 3 is joined to 1 and 2, every later point to three earlier ones.
std::vector<Edge> FrameEdges() {
  // Three edges of the first triangle and three for each of the 16 later points make 51.
  std::vector<Edge> edges = {{1, 2}, {3, 1}, {3, 2}};
  const int joins[][4] = {{4, 1, 2, 3},     {5, 1, 2, 3},     {6, 1, 2, 5},     {7, 1, 2, 6},
                          {8, 2, 6, 7},     {9, 2, 6, 8},     {10, 2, 8, 9},    {11, 2, 8, 10},
                          {12, 2, 10, 11},  {13, 2, 10, 12},  {14, 10, 12, 13}, {15, 10, 12, 14},
                          {16, 10, 14, 15}, {17, 10, 14, 16}, {18, 10, 16, 17}, {19, 10, 16, 18}};
  // The first number of a row is the new point: {10, 2, 8, 9} gives 10-2, 10-8 and 10-9.
  for (const auto& j : joins) {
    for (int n = 1; n <= 3; ++n) edges.push_back({j[0], j[n]});
  }
  return edges;
}

bool IsWhiteEdge(const Edge& e) {
  // Compares both directions, because FrameEdges lists the later point first and holds 10-2 and
  // 16-10 where the calls below name 2-10 and 10-16.
  const auto is = [&](int a, int b) { return (e.A == a && e.B == b) || (e.A == b && e.B == a); };
  return is(1, 2) || is(2, 10) || is(10, 16);
}

class StructureView : public ::testing::Test {
 protected:
  StructureView() {
    state_.DisplayMode = true;
    GenerateFigure(state_);
    state_.View.Scale = 240;  // 120 pixels per unit
    state_.View.ShiftX = -150;
    // Tilt the figure so that no segment is seen end-on.
    state_.View.Spin = {0.6L, 0.3L, 0};
    // One drawing with a nonzero Spin bakes the tilt into the stored points and fills the screen
    // positions. It goes to a throwaway surface so that surface_ is still unused when a test
    // begins.
    PixelSurface scratch(kW, kH);
    DrawStructure(state_, scratch);
    // Without this reset every later drawing would tilt the figure again.
    state_.View.Spin = {};
  }

  // Gives the position left by the latest drawing; after a change to the draw points it is stale
  // until the next one.
  testing::PixelPos Screen(int k) const { return {state_.Table.ScreenX[k], state_.Table.ScreenY[k]}; }

  // Pixels a segment may cover, drawn either way (both ends included).
  void AddSegment(const Edge& e, std::set<std::pair<std::int64_t, std::int64_t>>& pixels) const {
    // The two directions may step through different pixels and the frame draws edges either way,
    // so both are accepted.
    for (const Edge& way : {e, Edge{e.B, e.A}}) {
      for (const testing::PixelPos& p : EdgePixels(way)) pixels.insert({p.X, p.Y});
      // ReferenceLine includes its starting pixel but stops before the end, so the end is added
      // here.
      pixels.insert({Screen(way.B).X, Screen(way.B).Y});
    }
  }

  std::vector<testing::PixelPos> EdgePixels(const Edge& e) const {
    const testing::PixelPos a = Screen(e.A), b = Screen(e.B);
    return testing::ReferenceLine(a.X, a.Y, b.X, b.Y);
  }

  SimulationState state_ = testing::StartedState(kW, kH);
  PixelSurface surface_{kW, kH};
};

TEST_F(StructureView, DrawsTheThreeWhiteSegmentsAndTheRestRed) {
  DrawStructure(state_, surface_);
  for (const Edge& e : FrameEdges()) {
    SCOPED_TRACE(::testing::Message() << e.A << "-" << e.B);
    const Rgb want = IsWhiteEdge(e) ? kWhite : kRed;
    // Later lines cross a segment at a few pixels; the bulk keeps its pen.
    const std::vector<testing::PixelPos> pixels = EdgePixels(e);
    // Keeps the share below meaningful; in a very short segment a single crossing would decide it.
    ASSERT_GT(pixels.size(), 10u);
    int matching = 0;
    for (const testing::PixelPos& p : pixels) {
      if (surface_.Pixel(static_cast<int>(p.X), static_cast<int>(p.Y)) == want) ++matching;
    }
    // More than 80 percent must match, for 100 pixels at least 81. The rest allows for crossings
    // and for edges drawn from the other end.
    EXPECT_GT(matching, static_cast<int>(pixels.size() * 8 / 10));
  }
}

// The frame as a list of steps: a pen ('W' white, 'R' red) and polylines. A
// polyline is a move to its first point and lines to the others; "-2-3-1"
// starts with a line from where the pen already is.
constexpr const char* kFrameSteps[] = {"W 1-2",
                                       "R -3-1",
                                       "R 1-4 2-4-3-4",
                                       "R 1-5 2-5-3-5",
                                       "R 1-6 2-6-5",
                                       "R 1-7 2-7-6",
                                       "R 2-8 6-8-7-8",
                                       "R 2-9 6-9-8-9",
                                       "W 2-10",
                                       "R 8-10-9-10",
                                       "R 2-11 8-11-10-11",
                                       "R 2-12 10-12-11-12",
                                       "R 2-13 10-13-12-13",
                                       "R 10-14 12-14-13-14",
                                       "R 10-15 12-15-14-15",
                                       "W 10-16",
                                       "R 14-16-15-16",
                                       "R 10-17 14-17-16-17",
                                       "R 10-18 16-18-17-18",
                                       "R 10-19 16-19-18-19"};

TEST_F(StructureView, DrawsTheStepsInOrderWithTheirPens) {
  DrawStructure(state_, surface_);
  // Replays the steps on a second surface with the same screen positions. Comparing whole pictures
  // also tests the order, since the line drawn last decides the colour where two cross.
  PixelSurface want(kW, kH, kBlack);
  for (const char* step : kFrameSteps) {
    SCOPED_TRACE(step);
    std::istringstream in(step);
    char pen = 0;
    in >> pen;
    want.SetPenColor(pen == 'W' ? kWhite : kRed);
    std::string polyline;
    while (in >> polyline) {
      std::istringstream points(polyline);
      // A leading dash means there is no move: "R -3-1" goes on from point 2, where "W 1-2" ended,
      // and draws 2-3 and 3-1. "2-4-3-4" moves to 2 and then draws to 4, 3 and 4.
      bool first = polyline[0] != '-';
      if (!first) points.get();
      // The get() after each number eats the dash; otherwise the next read would take "-4" as a
      // negative number. After the last number the stream is at its end, the next read fails and
      // the loop stops.
      for (int k = 0; points >> k; points.get()) {
        const testing::PixelPos p = Screen(k);
        if (first) {
          want.MoveTo(static_cast<int>(p.X), static_cast<int>(p.Y));
        } else {
          want.LineTo(static_cast<int>(p.X), static_cast<int>(p.Y));
        }
        first = false;
      }
    }
  }
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) ASSERT_EQ(surface_.Pixel(x, y), want.Pixel(x, y)) << x << "," << y;
  }
}

TEST_F(StructureView, DrawsNothingButTheFrame) {
  DrawStructure(state_, surface_);
  std::set<std::pair<std::int64_t, std::int64_t>> frame;
  for (const Edge& e : FrameEdges()) AddSegment(e, frame);
  int lit = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      if (surface_.Pixel(x, y) == kBlack) continue;
      ++lit;
      EXPECT_TRUE(frame.count({x, y})) << x << "," << y;
    }
  }
  // An empty picture would pass the loop above, so a minimum of lit pixels is required.
  EXPECT_GT(lit, 1000);
  EXPECT_EQ(surface_.Count(kWhite) + surface_.Count(kRed), lit);
  EXPECT_TRUE(surface_.Texts().empty());
}

TEST_F(StructureView, LabelsEachPointAtItsScreenPosition) {
  // Point 10 before the drawing, projected on its own.
  BuildRotationMatrix(state_.View, AngleSet{});
  const Projected ten = ProjectPoint(state_.View, state_.Table.DrawX[10], state_.Table.DrawY[10],
                                     state_.Table.DrawZ[10]);
  state_.View.ShowNumbers = true;
  DrawStructure(state_, surface_);
  ASSERT_EQ(surface_.Texts().size(), 19u);
  for (int k = 1; k <= 19; ++k) {
    // Labels come in point order starting at 1, so the label of point k has index k - 1.
    const testing::TextRecord& label = surface_.Texts()[k - 1];
    EXPECT_EQ(label.Text, std::to_string(k));
    EXPECT_EQ(label.X, state_.Table.ScreenX[k]);
    EXPECT_EQ(label.Y, state_.Table.ScreenY[k]);
    EXPECT_EQ(label.Font, kLime);
  }
  // "10" stands where the white segments 2-10 and 10-16 meet: the last pixel of
  // the one is next to its corner, the first pixel of the other is on it.
  const testing::TextRecord& label = surface_.Texts()[9];
  EXPECT_EQ(label.X, ten.Sx);
  EXPECT_EQ(label.Y, ten.Sy);
  const std::vector<testing::PixelPos> in = EdgePixels({2, 10});
  const std::vector<testing::PixelPos> out = EdgePixels({10, 16});
  EXPECT_LE(std::abs(in.back().X - label.X), 1);
  EXPECT_LE(std::abs(in.back().Y - label.Y), 1);
  EXPECT_EQ(out.front().X, label.X);
  EXPECT_EQ(out.front().Y, label.Y);
  // The label's opaque box hides the lines beneath it.
  EXPECT_EQ(surface_.Pixel(label.X, label.Y), kBlack);
}

TEST_F(StructureView, WithZeroSpinStandsStill) {
  const ParticleTable before = state_.Table;
  DrawStructure(state_, surface_);
  const PixelSurface first = surface_;
  for (int n = 0; n < 9; ++n) DrawStructure(state_, surface_);
  // Exact equality over ten drawings is intended: a turn by zero may not change even the last bit,
  // or the figure would drift.
  EXPECT_EQ(state_.Table.DrawX, before.DrawX);
  EXPECT_EQ(state_.Table.DrawY, before.DrawY);
  EXPECT_EQ(state_.Table.DrawZ, before.DrawZ);
  EXPECT_TRUE(surface_ == first);
}

TEST_F(StructureView, DoesNotDependOnPresentSlots) {
  DrawStructure(state_, surface_);
  // The copy differs only in its presence flags. Both figures are generated again afterwards, so
  // neither the generation nor the drawing may depend on the flags.
  SimulationState other = state_;
  for (int i = 1; i <= kSlotCount; ++i) other.Table.Present[i] = 1;
  GenerateFigure(state_);
  GenerateFigure(other);
  PixelSurface a(kW, kH), b(kW, kH);
  DrawStructure(state_, a);
  DrawStructure(other, b);
  EXPECT_TRUE(a == b);
}

TEST_F(StructureView, SpinOfOneHundredthTenTimesTurnsByATenthAboutX) {
  const ParticleTable before = state_.Table;
  state_.View.Spin = {0.01L, 0, 0};
  // Turns about one axis add up, so ten steps of 0.01 must match a single turn by 0.1. The
  // tolerance for y and z is wider than for x because rounding builds up over ten multiplications.
  for (int n = 0; n < 10; ++n) DrawStructure(state_, surface_);
  const Extended c = std::cos(0.1L), s = std::sin(0.1L);
  for (int k = 1; k <= 19; ++k) {
    SCOPED_TRACE(k);
    const Extended y = before.DrawY[k], z = before.DrawZ[k];
    EXPECT_NEAR(state_.Table.DrawX[k], before.DrawX[k], 1e-17L);
    EXPECT_NEAR(state_.Table.DrawY[k], c * y - s * z, 1e-16L);
    EXPECT_NEAR(state_.Table.DrawZ[k], s * y + c * z, 1e-16L);
  }
  // The rest of the table is not structure and stays.
  EXPECT_EQ(state_.Table.DrawX[20], 0);
}

TEST_F(StructureView, LeavesOutAPointThatCannotBePlaced) {
  state_.Table.DrawX[10] = std::numeric_limits<Extended>::quiet_NaN();
  // Moves the old screen position to the corner, so that a line or label wrongly using it would
  // leave the frame and be noticed.
  state_.Table.ScreenX[10] = 0;
  state_.Table.ScreenY[10] = 0;
  state_.View.ShowNumbers = true;
  DrawStructure(state_, surface_);

  std::set<std::pair<std::int64_t, std::int64_t>> frame;
  for (const Edge& e : FrameEdges()) {
    // Point 10 takes part in 12 of the 51 edges, so 39 may still be drawn.
    if (e.A != 10 && e.B != 10) AddSegment(e, frame);
  }
  // The lines are judged on a second surface without labels, whose opaque boxes would hide some of
  // their pixels.
  PixelSurface lines(kW, kH);
  state_.View.ShowNumbers = false;
  state_.Table.DrawX[10] = std::numeric_limits<Extended>::quiet_NaN();
  DrawStructure(state_, lines);
  int lit = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      if (lines.Pixel(x, y) == kBlack) continue;
      ++lit;
      EXPECT_TRUE(frame.count({x, y})) << x << "," << y;
    }
  }
  EXPECT_GT(lit, 1000);
  // Only 1-2 is left of the white segments.
  EXPECT_LE(lines.Count(kWhite), static_cast<int>(EdgePixels({1, 2}).size()));
  EXPECT_GT(lines.Count(kWhite), 0);
  ASSERT_EQ(surface_.Texts().size(), 18u);
  for (const testing::TextRecord& label : surface_.Texts()) EXPECT_NE(label.Text, "10");
}

TEST_F(StructureView, DrawsLinesToAFarPointUpToTheEdge) {
  state_.Table.DrawX[16] = 1e7L;  // some 1.2e9 pixels to the right
  DrawStructure(state_, surface_);
  // 1e7 units at 120 pixels each are 1.2e9 pixels, still inside int32, so the point counts as
  // placed although it lies far outside the area.
  EXPECT_EQ(state_.Table.ScreenX[16], state_.View.CentreX - 150 + 1200000000);
  int whiteAtEdge = 0, redAtEdge = 0;
  for (int y = 0; y < kH; ++y) {
    if (surface_.Pixel(kW - 1, y) == kWhite) ++whiteAtEdge;
    if (surface_.Pixel(kW - 1, y) == kRed) ++redAtEdge;
  }
  EXPECT_EQ(whiteAtEdge, 1);  // 10-16
  // Six lines end at point 16, one white and five red. Over such a distance they run almost level
  // and cross the last column in about one row each, and two red ones may share a row.
  EXPECT_GE(redAtEdge, 4);    // 14-16, 15-16, 17-16 and 18-16 or 19-16 ...
}

}  // namespace
}  // namespace orbenza
