/*
 * Checks GenerateFigure in both display modes, and the DividePoint helper. With DisplayMode true
 * the generator writes 19 spiral points to the draw coordinates; with false it sets up four
 * particles on a square. Several tests fill a state with recognisable values, copy it, run the
 * generator and compare the two, which shows both what was written and what was left alone. Slots
 * count from 1, while the arrays of expected values count from 0.
 */
#include "structures/Figures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace orbenza {
namespace {

Point3 DrawPoint(const SimulationState& s, int k) {
  return {s.Table.DrawX[k], s.Table.DrawY[k], s.Table.DrawZ[k]};
}

Extended Distance(const Point3& a, const Point3& b) {
  return std::sqrt((a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y) +
                   (a.Z - b.Z) * (a.Z - b.Z));
}

// Every per-slot field, filled with values that tell slot and field apart.
void FillTable(SimulationState& s) {
  ParticleTable& t = s.Table;
  SlotArray<Extended>* fields[] = {&t.RotX, &t.RotY, &t.RotZ,   &t.DrawX,  &t.DrawY, &t.DrawZ,
                                   &t.A,    &t.B,    &t.C,      &t.D,      &t.F,     &t.X,
                                   &t.Y,    &t.Z,    &t.NextX,  &t.NextY,  &t.NextZ, &t.Ux,
                                   &t.Uy,   &t.Uz,   &t.NextUx, &t.NextUy, &t.NextUz};
  int n = 0;
  for (SlotArray<Extended>* f : fields) {
    ++n;
    // The fourth field, DrawX, holds 407.25 in slot 7. Slots stay below 100, so no two fields
    // share a value, and the quarter is exact in binary, so comparisons can be exact.
    for (int i = 1; i <= kSlotCount; ++i) (*f)[i] = n * 100 + i + 0.25L;
  }
  for (int i = 1; i <= kSlotCount; ++i) {
    // Slots 3, 6, 9 and so on are present. Of the square's four slots only slot 3 starts present,
    // so the test sees the others being switched on.
    t.Present[i] = i % 3 == 0 ? 1 : 0;
    t.ScreenX[i] = i;
    t.ScreenY[i] = -i;
  }
  s.Dt = 0.005L;
  s.AnnDistance = 0.02L;
  s.AnnEnabled = 1;
  s.TimeCounter = 17;
  s.CurrentFileName = "file.orbz";
  s.SlotCount = kSlotCount;
}

// The table as it should be after the generator: every field except the draw
// coordinates is compared.
void ExpectSameExceptDraw(const ParticleTable& a, const ParticleTable& b, int fromSlot) {
  // Pointers to members let one loop read the same field from both tables. A new per-slot field
  // must be added here and in FillTable to be covered.
  const SlotArray<Extended> ParticleTable::*fields[] = {
      &ParticleTable::RotX,   &ParticleTable::RotY,  &ParticleTable::RotZ,
      &ParticleTable::A,      &ParticleTable::B,     &ParticleTable::C,
      &ParticleTable::D,      &ParticleTable::F,     &ParticleTable::X,
      &ParticleTable::Y,      &ParticleTable::Z,     &ParticleTable::NextX,
      &ParticleTable::NextY,  &ParticleTable::NextZ, &ParticleTable::Ux,
      &ParticleTable::Uy,     &ParticleTable::Uz,    &ParticleTable::NextUx,
      &ParticleTable::NextUy, &ParticleTable::NextUz};
  for (int i = fromSlot; i <= kSlotCount; ++i) {
    SCOPED_TRACE(i);
    for (auto f : fields) EXPECT_EQ((a.*f)[i], (b.*f)[i]);
    EXPECT_EQ(a.Present[i], b.Present[i]);
    EXPECT_EQ(a.ScreenX[i], b.ScreenX[i]);
    EXPECT_EQ(a.ScreenY[i], b.ScreenY[i]);
  }
}

// Callers set DisplayMode before they take the copy, so a generator that changed the mode would be
// noticed.
void ExpectUnchangedGlobals(const SimulationState& a, const SimulationState& b) {
  EXPECT_EQ(a.Dt, b.Dt);
  EXPECT_EQ(a.AnnDistance, b.AnnDistance);
  EXPECT_EQ(a.AnnEnabled, b.AnnEnabled);
  EXPECT_EQ(a.TimeCounter, b.TimeCounter);
  EXPECT_EQ(a.CurrentFileName, b.CurrentFileName);
  EXPECT_EQ(a.DisplayMode, b.DisplayMode);
}

TEST(DividePoint, WeighsTheFirstPointByTheRatio) {
  const Point3 p1{3, 6, -9}, p2{0, 0, 3};
  // The expected values follow (ratio * p1 + p2) / (ratio + 1). Ratio 1 gives the midpoint, with z
  // = (-9 + 3) / 2 = -3.
  const Point3 mid = DividePoint(1, p1, p2);
  EXPECT_EQ(mid.X, 1.5L);
  EXPECT_EQ(mid.Y, 3);
  EXPECT_EQ(mid.Z, -3);
  // Ratio 2: twice as far from p2 as from p1.
  const Point3 q = DividePoint(2, p1, p2);
  // By the same formula x is (2 * 3 + 0) / 3 = 2 and z is (2 * -9 + 3) / 3 = -5.
  EXPECT_EQ(q.X, 2);
  EXPECT_EQ(q.Y, 4);
  EXPECT_EQ(q.Z, -5);
}

TEST(Spiral, MatchesTheTableToSixDecimals) {
  // Row k - 1 holds the x, y and z of point k.
  static constexpr std::array<std::array<double, 3>, 19> kSpiral = {{
      {0.000000, 0.000000, 0.000000},   {1.000000, 0.000000, 0.000000},
      {0.500000, 0.000000, 0.866025},   {0.500000, 0.707107, 0.288675},
      {0.500000, -0.707107, 0.288675},  {0.500000, -0.471405, -0.673575},
      {0.500000, 0.392837, -0.737725},  {1.333333, -0.052378, -0.940867},
      {1.388889, -0.742026, -0.338570}, {1.981481, -0.058198, -0.179382},
      {1.487654, 0.668308, -0.408263},  {1.646091, 0.459118, 0.549103},
      {1.597394, -0.401028, 0.654744},  {2.483310, -0.000072, 0.682976},
      {2.476528, 0.668260, 0.047054},   {2.981456, -0.052458, -0.182004},
      {2.487637, -0.742079, 0.167339},  {2.483739, -0.568418, -0.812342},
      {2.476814, 0.289363, -0.949825},
  }};
  SimulationState s;
  s.DisplayMode = true;
  GenerateFigure(s);
  for (int k = 1; k <= 19; ++k) {
    SCOPED_TRACE(k);
    const Point3 p = DrawPoint(s, k);
    // Half a unit of the sixth decimal, the most that rounding the table entries can account for.
    EXPECT_NEAR(static_cast<double>(p.X), kSpiral[k - 1][0], 5e-7);
    EXPECT_NEAR(static_cast<double>(p.Y), kSpiral[k - 1][1], 5e-7);
    EXPECT_NEAR(static_cast<double>(p.Z), kSpiral[k - 1][2], 5e-7);
  }
}

TEST(Spiral, HasTheDistancesOfItsConstruction) {
  SimulationState s;
  s.DisplayMode = true;
  GenerateFigure(s);
  const auto d = [&](int a, int b) { return Distance(DrawPoint(s, a), DrawPoint(s, b)); };
  // EXPECT_NEAR takes doubles, so for values near 1 a tolerance of 1e-18 means equality after
  // rounding to double. Points 1, 2 and 3 form a triangle with sides of 1.
  EXPECT_NEAR(d(1, 2), 1, 1e-18L);
  EXPECT_NEAR(d(2, 3), 1, 1e-18L);
  EXPECT_NEAR(d(1, 3), 1, 1e-18L);
  // From the table, point 4 to point 1 gives 0.25 + 0.5 + 1/12 = 5/6 as the squared distance.
  for (int k = 1; k <= 3; ++k) EXPECT_NEAR(d(4, k), std::sqrt(5.0L / 6), 1e-18L) << k;
  // Points 4 and 5 mirror each other in y, so they are 2 * 0.707107 apart.
  EXPECT_NEAR(d(4, 5), std::sqrt(2.0L), 1e-18L);
  EXPECT_NEAR(d(6, 1), 0.962250L, 5e-7L);
  EXPECT_NEAR(d(6, 2), 0.962250L, 5e-7L);
  // Point 14 sits just off the plane y = 0.
  EXPECT_NEAR(s.Table.DrawY[14], -0.0000718L, 5e-8L);
  EXPECT_LT(s.Table.DrawY[14], 0);
}

TEST(Spiral, DividesAtTheCentroidOfEachFace) {
  // The ratio of the construction is exactly 0.5 as a double, so point 6 is the
  // reflection of point 3 through the centroid of (2, 1, 5) up to rounding.
  SimulationState s;
  s.DisplayMode = true;
  GenerateFigure(s);
  const Point3 p1 = DrawPoint(s, 1), p2 = DrawPoint(s, 2), p3 = DrawPoint(s, 3),
               p5 = DrawPoint(s, 5);
  // A reflection of p3 through the centroid c is 2c - p3. For y that is 2 * (0 + 0 - 0.707107) / 3
  // - 0 = -0.471405, which agrees with the table.
  EXPECT_NEAR(s.Table.DrawX[6], 2 * (p1.X + p2.X + p5.X) / 3 - p3.X, 1e-18L);
  EXPECT_NEAR(s.Table.DrawY[6], 2 * (p1.Y + p2.Y + p5.Y) / 3 - p3.Y, 1e-18L);
  EXPECT_NEAR(s.Table.DrawZ[6], 2 * (p1.Z + p2.Z + p5.Z) / 3 - p3.Z, 1e-18L);
}

TEST(Spiral, TouchesOnlyTheDrawCoordinates) {
  SimulationState s;
  FillTable(s);
  s.DisplayMode = true;
  const SimulationState before = s;
  GenerateFigure(s);
  ExpectSameExceptDraw(s.Table, before.Table, 1);
  ExpectUnchangedGlobals(s, before);
  // FillTable left nonzero draw coordinates in these slots, so zeros prove that the generator
  // cleared everything after point 19.
  for (int i = 20; i <= kSlotCount; ++i) {
    EXPECT_EQ(s.Table.DrawX[i], 0) << i;
    EXPECT_EQ(s.Table.DrawY[i], 0) << i;
    EXPECT_EQ(s.Table.DrawZ[i], 0) << i;
  }
}

TEST(Square, PutsFourTaonsAtRestAtTheCorners) {
  SimulationState s;
  FillTable(s);
  s.DisplayMode = false;
  const SimulationState before = s;
  GenerateFigure(s);
  const Extended c = 0.212L;
  // All four lie in the plane y = 0.212. Consecutive corners, and the last and first, differ in
  // one coordinate and are 0.424 apart.
  const std::array<Point3, 4> corners = {{{c, c, -c}, {c, c, c}, {-c, c, c}, {-c, c, -c}}};
  const ParticleTable& t = s.Table;
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    const Point3& p = corners[i - 1];
    EXPECT_EQ(t.DrawX[i], p.X);
    EXPECT_EQ(t.DrawY[i], p.Y);
    EXPECT_EQ(t.DrawZ[i], p.Z);
    // The committed and the working position must both match the drawn one, so that the first step
    // starts from the corner.
    EXPECT_EQ(t.X[i], p.X);
    EXPECT_EQ(t.Y[i], p.Y);
    EXPECT_EQ(t.Z[i], p.Z);
    EXPECT_EQ(t.NextX[i], p.X);
    EXPECT_EQ(t.NextY[i], p.Y);
    EXPECT_EQ(t.NextZ[i], p.Z);
    EXPECT_EQ(t.A[i], 1);
    EXPECT_EQ(t.B[i], 1);
    EXPECT_EQ(t.C[i], 5);
    EXPECT_EQ(t.D[i], 10);
    EXPECT_EQ(t.F[i], 15);
    EXPECT_EQ(t.Present[i], 1);
    // FillTable gave all six velocity fields nonzero values, so rest has to be written explicitly.
    for (Extended v : {t.Ux[i], t.Uy[i], t.Uz[i], t.NextUx[i], t.NextUy[i], t.NextUz[i]}) {
      EXPECT_EQ(v, 0);
    }
  }
  // Slots 5..60 keep everything but their draw coordinates, which become 0.
  ExpectSameExceptDraw(t, before.Table, 5);
  for (int i = 5; i <= kSlotCount; ++i) {
    EXPECT_EQ(t.DrawX[i], 0) << i;
    EXPECT_EQ(t.DrawY[i], 0) << i;
    EXPECT_EQ(t.DrawZ[i], 0) << i;
  }
  ExpectUnchangedGlobals(s, before);
}

// The parameter is the DisplayMode to generate with.
class GenerateTwice : public ::testing::TestWithParam<bool> {};

TEST_P(GenerateTwice, LeavesWhatOneRunLeaves) {
  SimulationState once;
  FillTable(once);
  once.DisplayMode = GetParam();
  // Copied before either run, so both states start from the same filled table and differ only in
  // the number of runs.
  SimulationState twice = once;
  GenerateFigure(once);
  GenerateFigure(twice);
  GenerateFigure(twice);
  ExpectSameExceptDraw(twice.Table, once.Table, 1);
  // The helper above leaves out the draw coordinates, so they are compared here as whole arrays.
  EXPECT_EQ(twice.Table.DrawX, once.Table.DrawX);
  EXPECT_EQ(twice.Table.DrawY, once.Table.DrawY);
  EXPECT_EQ(twice.Table.DrawZ, once.Table.DrawZ);
}

// Bool() supplies false and true; the lambda turns them into the readable test name endings Square
// and Spiral.
INSTANTIATE_TEST_SUITE_P(BothModes, GenerateTwice, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Spiral" : "Square"; });

}  // namespace
}  // namespace orbenza
