/*
 * Checks the path of a model point to a pixel: three angles give a rotation matrix, the point is
 * turned by it, x and z are scaled by half of the view's Scale, and the centre and shift are
 * added. The turned y is depth and does not move the pixel. Pixel positions and the centre itself
 * are rounded to the nearest integer, with halves going to the even neighbour. Cases that need a
 * centre use a 400 by 300 state centred at (200, 150), while the range cases use a bare ViewState
 * so that no offset enters.
 */
#include "views/Projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "support/ViewSetup.h"

namespace orbenza {
namespace {

using Matrix = Extended[3][3];

// Row-by-column product a * b. The output must be a different array from both inputs, because its
// entries are cleared and summed while the inputs are still being read.
void Multiply(const Matrix& a, const Matrix& b, Matrix& out) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      out[r][c] = 0;
      for (int k = 0; k < 3; ++k) out[r][c] += a[r][k] * b[k][c];
    }
  }
}

TEST(BuildRotationMatrix, IsTheIdentityAtZeroAngles) {
  ViewState v;
  // A stray entry beforehand shows that the build overwrites the old matrix instead of adding to
  // it or turning it further.
  v.Rotation.m[0][1] = 5;
  BuildRotationMatrix(v, AngleSet{});
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(v.Rotation.m[r][c], r == c ? 1 : 0) << r << c;
  }
}

// The product Rx * Ry * Rz acts on column vectors, so a point is turned about z first, then y,
// then x. Three different nonzero angles make a swapped order or a flipped sign show up in the
// entries.
TEST(BuildRotationMatrix, IsTheProductOfTheRotationsAboutXYZ) {
  const AngleSet angles{0.3L, -1.1L, 2.5L};
  const Extended t = angles.Teta, p = angles.Psi, f = angles.Phi;
  const Matrix rx = {{1, 0, 0}, {0, std::cos(t), -std::sin(t)}, {0, std::sin(t), std::cos(t)}};
  const Matrix ry = {{std::cos(p), 0, std::sin(p)}, {0, 1, 0}, {-std::sin(p), 0, std::cos(p)}};
  const Matrix rz = {{std::cos(f), -std::sin(f), 0}, {std::sin(f), std::cos(f), 0}, {0, 0, 1}};
  Matrix rxy, expected;
  Multiply(rx, ry, rxy);
  Multiply(rxy, rz, expected);
  ViewState v;
  BuildRotationMatrix(v, angles);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(v.Rotation.m[r][c], expected[r][c], 1e-18L) << r << c;
  }
}

struct AxisCase {
  Extended X, Y, Z;
  int Dx, Dy;  // pixels from the centre
};

class ProjectAxis : public ::testing::TestWithParam<AxisCase> {};

TEST_P(ProjectAxis, LandsAtScaleOverTwoPerUnit) {
  const AxisCase& c = GetParam();
  SimulationState s = testing::StartedState(400, 300);
  const Projected p = ProjectPoint(s.View, c.X, c.Y, c.Z);
  EXPECT_TRUE(p.OnScreen);
  EXPECT_EQ(p.Sx, 200 + c.Dx);
  EXPECT_EQ(p.Sy, 150 + c.Dy);
  // Xr, Yr and Zr hold the turned point before scaling; with the view unturned they equal the
  // input exactly.
  EXPECT_EQ(p.Xr, c.X);
  EXPECT_EQ(p.Yr, c.Y);
  EXPECT_EQ(p.Zr, c.Z);
}

// At 60 pixels a unit, z = 1 gives screen y 150 + 60 = 210, so positive z points down the screen.
// The point with only y set stays on the centre.
INSTANTIATE_TEST_SUITE_P(UnitPoints, ProjectAxis,
                         ::testing::Values(AxisCase{1, 0, 0, 60, 0}, AxisCase{0, 0, 1, 0, 60},
                                         AxisCase{0, 1, 0, 0, 0}, AxisCase{-1, 0, -1, -60, -60},
                                         AxisCase{0, 0, 0, 0, 0}));

TEST(ProjectPoint, AddsTheShiftAfterTheCentre) {
  SimulationState s = testing::StartedState(400, 300);
  s.View.ShiftX = -7;
  s.View.ShiftY = 12;
  const Projected p = ProjectPoint(s.View, 0.5L, 3, 0.25L);
  EXPECT_EQ(p.Sx, 200 + 30 - 7);
  EXPECT_EQ(p.Sy, 150 + 15 + 12);
}

TEST(ProjectPoint, UsesTheTurnedPoint) {
  SimulationState s = testing::StartedState(400, 300);
  // A quarter turn about z brings the depth axis y onto the screen's left.
  BuildRotationMatrix(s.View, AngleSet{0, 0, std::acos(-1.0L) / 2});
  // The turn takes (0, 1, 0) to (-1, 0, 0), hence 60 pixels left of 200.
  const Projected p = ProjectPoint(s.View, 0, 1, 0);
  EXPECT_NEAR(p.Xr, -1, 1e-18L);
  EXPECT_EQ(p.Sx, 200 - 60);
  EXPECT_EQ(p.Sy, 150);
}

struct HalfCase {
  Extended X;
  std::int32_t Sx;
};

class RoundsHalvesToEven : public ::testing::TestWithParam<HalfCase> {};

TEST_P(RoundsHalvesToEven, OnTheScreenX) {
  SimulationState s = testing::StartedState(400, 300);
  s.View.Scale = 1;  // x / 2 pixels from the centre at 200
  EXPECT_EQ(ProjectPoint(s.View, GetParam().X, 0, 0).Sx, GetParam().Sx);
}

// x = 3 lies at 201.5 and goes up to 202, while x = -3 lies at 198.5 and goes down to 198. The
// values just beside 1 show that only an exact half is a tie.
INSTANTIATE_TEST_SUITE_P(Halves, RoundsHalvesToEven,
                         ::testing::Values(HalfCase{1, 200}, HalfCase{3, 202}, HalfCase{-1, 200},
                                         HalfCase{-3, 198}, HalfCase{1.0001L, 201},
                                         HalfCase{0.9999L, 200}));

TEST(ProjectPoint, RoundsTheScreenYTheSameWay) {
  SimulationState s = testing::StartedState(400, 300);
  s.View.Scale = 1;
  EXPECT_EQ(ProjectPoint(s.View, 0, 0, 1).Sy, 150);
  EXPECT_EQ(ProjectPoint(s.View, 0, 0, 3).Sy, 152);
}

struct RangeCase {
  const char* Name;
  Extended ScreenX;  // wanted screen x before rounding
  bool OnScreen;
  std::int32_t Sx;
};

// Lets GoogleTest print a failing case by its name.
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.Name; }

class ScreenRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ScreenRange, PlacesOnlyFiniteInt32Positions) {
  const RangeCase& c = GetParam();
  ViewState v;
  v.Scale = 2;  // screen x = xr exactly
  const Projected p = ProjectPoint(v, c.ScreenX, 0, 0);
  EXPECT_EQ(p.OnScreen, c.OnScreen);
  // Sx is compared only for placed points; the 0 in the other rows is a filler.
  if (c.OnScreen) {
    EXPECT_EQ(p.Sx, c.Sx);
  }
}

// Holding the limits as Extended lets the cases step past them by a half or by one without integer
// overflow.
constexpr Extended kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr Extended kInt32Min = std::numeric_limits<std::int32_t>::min();

// The range applies after rounding: max + 0.5 ties to the even 2147483648 and is refused, while
// min - 0.5 ties back to min and is placed. OnScreen therefore means that the position fits an
// int32, not that it lies inside the drawing area. The offsets of 2^-65, 2^-64 and 2^-32 vanish in
// a double, so narrowing before rounding would turn those cases into ties.
INSTANTIATE_TEST_SUITE_P(
    Limits, ScreenRange,
    ::testing::Values(
        RangeCase{"Max", kInt32Max, true, std::numeric_limits<std::int32_t>::max()},
        RangeCase{"BelowMaxHalf", kInt32Max - 0.5L, true, 2147483646},
        RangeCase{"AboveMaxHalf", kInt32Max + 0.5L, false, 0},
        RangeCase{"Min", kInt32Min, true, std::numeric_limits<std::int32_t>::min()},
        RangeCase{"BelowMinHalf", kInt32Min - 0.5L, true, std::numeric_limits<std::int32_t>::min()},
        RangeCase{"BelowMin", kInt32Min - 1, false, 0},
        RangeCase{"JustBelowZero", -1e-30L, true, 0}, RangeCase{"MinusHalf", -0.5L, true, 0},
        RangeCase{"JustAboveMinusHalf", -0.5L + 0x1p-65L, true, 0},
        RangeCase{"JustBelowMinusHalf", -0.5L - 0x1p-64L, true, -1},
        RangeCase{"MinusOneAndAHalf", -1.5L, true, -2}, RangeCase{"Huge", 1e30L, false, 0},
        RangeCase{"OddHalfNearMax", 2147483645.5L, true, 2147483646},
        RangeCase{"EvenHalfNearMin", -2147483645.5L, true, -2147483646},
        RangeCase{"LastBitNearMax", 2147483646.5L + 0x1p-32L, true, 2147483647},
        RangeCase{"JustBeyondMax", 2147483648.0L, false, 0},
        RangeCase{"FarBeyondMax", 3e9L, false, 0}, RangeCase{"FarBeyondMin", -3e9L, false, 0},
        RangeCase{"HugeNegative", -1e4000L, false, 0},
        RangeCase{"Infinite", std::numeric_limits<Extended>::infinity(), false, 0},
        RangeCase{"NaN", std::numeric_limits<Extended>::quiet_NaN(), false, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

// Here x stays at the centre, so the refusal can come from the vertical position alone.
TEST(ProjectPoint, IsNotPlacedWhenOnlyTheScreenYIsOutOfRange) {
  SimulationState s = testing::StartedState(400, 300);
  EXPECT_FALSE(ProjectPoint(s.View, 0, 0, 1e20L).OnScreen);
  EXPECT_FALSE(ProjectPoint(s.View, 0, 0, std::numeric_limits<Extended>::quiet_NaN()).OnScreen);
}

TEST(SetCentre, HalvesTheAreaRoundingHalvesToEven) {
  struct Case {
    int Width, Top, Cx, Cy;
  };
  // Odd sizes tell this rounding from integer division: 603 / 2 = 301.5 gives 302, and -3 / 2 =
  // -1.5 gives -2.
  for (const Case& c : {Case{400, 300, 200, 150}, Case{801, 603, 400, 302},
                        Case{803, 601, 402, 300}, Case{1, 0, 0, 0}, Case{3, -3, 2, -2}}) {
    SCOPED_TRACE(::testing::Message() << c.Width << "x" << c.Top);
    ViewState v;
    SetCentre(v, c.Width, c.Top);
    EXPECT_EQ(v.CentreX, c.Cx);
    EXPECT_EQ(v.CentreY, c.Cy);
  }
}

}  // namespace
}  // namespace orbenza
