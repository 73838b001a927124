#include "views/Navigation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <vector>

#include "structures/Figures.h"
#include "support/PixelSurface.h"
#include "support/ViewSetup.h"
#include "views/Projection.h"

namespace orbenza {
namespace {

using test::PixelSurface;

constexpr int kW = 400, kH = 300;

// The structure points turned by the rotation of `angles`.
std::vector<Point3> Turned(const ParticleTable& t, const AngleSet& angles) {
  ViewState v;
  BuildRotationMatrix(v, angles);
  std::vector<Point3> out;
  for (int k = 1; k <= 19; ++k) {
    const Projected p = ProjectPoint(v, t.DrawX[k], t.DrawY[k], t.DrawZ[k]);
    out.push_back({p.Xr, p.Yr, p.Zr});
  }
  return out;
}

void ExpectPoints(const ParticleTable& t, const std::vector<Point3>& want, Extended tolerance) {
  for (int k = 1; k <= 19; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(t.DrawX[k], want[k - 1].X, tolerance);
    EXPECT_NEAR(t.DrawY[k], want[k - 1].Y, tolerance);
    EXPECT_NEAR(t.DrawZ[k], want[k - 1].Z, tolerance);
  }
}

class Navigation : public testing::Test {
 protected:
  void ParticleView() {
    state_.DisplayMode = false;
    state_.Table.Present[2] = 1;  // at the origin
  }
  void StructureView() {
    state_.DisplayMode = true;
    GenerateFigure(state_);
  }
  // Paints the surface white, so that a drawing shows as black.
  void Whiten() {
    surface_.SetBrushColor(kWhite);
    surface_.FillRect(0, 0, kW, kH);
  }
  bool Drawn() const { return surface_.Count(kBlack) > 0; }

  SimulationState state_ = test::StartedState(kW, kH);
  PixelSurface surface_{kW, kH};
};

struct ButtonCase {
  RotationButton Button;
  AngleSet Change;  // per unit of AngleStep
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << static_cast<int>(c.Button); }

const ButtonCase kButtons[] = {
    {RotationButton::VazTeta, {-1, 0, 0}}, {RotationButton::VazTeta1, {1, 0, 0}},
    {RotationButton::VazPsi, {0, -1, 0}},  {RotationButton::VazPsi1, {0, 1, 0}},
    {RotationButton::VazPhi, {0, 0, 1}},   {RotationButton::VazPhi1, {0, 0, -1}},
};

class RotationButtons : public Navigation, public testing::WithParamInterface<ButtonCase> {};

TEST_P(RotationButtons, AddOneStepToTheOrientationOfTheParticleView) {
  ParticleView();
  state_.View.AngleStep = 0.25L;
  state_.View.Orientation = {1, 2, 3};
  RotationButtonClick(state_, surface_, true, GetParam().Button);
  const AngleSet& c = GetParam().Change;
  EXPECT_EQ(state_.View.Orientation, (AngleSet{1 + c.Teta / 4, 2 + c.Psi / 4, 3 + c.Phi / 4}));
  EXPECT_EQ(state_.View.Spin, AngleSet{});
  EXPECT_TRUE(Drawn());
}

TEST_P(RotationButtons, TurnTheStructureByOneStep) {
  StructureView();
  state_.View.Orientation = {1, 2, 3};
  const AngleSet& c = GetParam().Change;
  const std::vector<Point3> want =
      Turned(state_.Table, {c.Teta * 0.01L, c.Psi * 0.01L, c.Phi * 0.01L});
  RotationButtonClick(state_, surface_, true, GetParam().Button);
  ExpectPoints(state_.Table, want, 0);
  EXPECT_EQ(state_.View.Spin, AngleSet{});
  EXPECT_EQ(state_.View.Orientation, (AngleSet{1, 2, 3}));
  EXPECT_TRUE(Drawn());
}

INSTANTIATE_TEST_SUITE_P(AllSix, RotationButtons, testing::ValuesIn(kButtons));

TEST_F(Navigation, VazTeta1InTheParticleViewRaisesTetaByExactlyOneStep) {
  ParticleView();
  RotationButtonClick(state_, surface_, true, RotationButton::VazTeta1);
  EXPECT_EQ(state_.View.Orientation.Teta, 0.01L);
  EXPECT_EQ(state_.View.Spin, AngleSet{});
}

TEST_F(Navigation, VazTeta1TwiceTurnsTheStructureTwice) {
  StructureView();
  const ParticleTable start = state_.Table;
  RotationButtonClick(state_, surface_, true, RotationButton::VazTeta1);
  EXPECT_EQ(state_.View.Spin.Teta, 0);
  RotationButtonClick(state_, surface_, true, RotationButton::VazTeta1);
  EXPECT_EQ(state_.View.Spin.Teta, 0);
  ExpectPoints(state_.Table, Turned(start, {0.02L, 0, 0}), 1e-17L);
}

TEST_F(Navigation, LeftoverSpinReachesTheOrientationWithItsOwnButton) {
  ParticleView();
  state_.View.Spin = {0, 0, 0.3L};
  RotationButtonClick(state_, surface_, true, RotationButton::VazTeta1);
  EXPECT_EQ(state_.View.Orientation, (AngleSet{0.01L, 0, 0}));
  EXPECT_EQ(state_.View.Spin, (AngleSet{0, 0, 0.3L}));
  RotationButtonClick(state_, surface_, true, RotationButton::VazPhi);
  EXPECT_EQ(state_.View.Orientation, (AngleSet{0.01L, 0, 0.3L + 0.01L}));
  EXPECT_EQ(state_.View.Spin, AngleSet{});
}

// The particle view is drawn with the orientation that already holds the turn:
// a quarter turn brings the point 60 pixels below the centre.
TEST_F(Navigation, ParticleViewIsDrawnWithTheNewOrientation) {
  struct Case {
    const char* Name;
    Extended X, Y;  // the point, at z = 0
    std::function<void(SimulationState&, PixelSurface&)> Turn;
  };
  const Case cases[] = {
      {"VazTeta1", 0, 1,
       [](SimulationState& s, PixelSurface& p) {
         RotationButtonClick(s, p, true, RotationButton::VazTeta1);
       }},
      {"VazPsi", 1, 0,
       [](SimulationState& s, PixelSurface& p) {
         RotationButtonClick(s, p, true, RotationButton::VazPsi);
       }},
      {"LeftDragDown", 0, 1,
       [](SimulationState& s, PixelSurface& p) {
         MousePress(s, MouseButton::Other, 10, 10);
         MouseRelease(s, p, true, MouseButton::Other, 10, 11);
       }},
      {"RightDragRight", 1, 0,
       [](SimulationState& s, PixelSurface& p) {
         MousePress(s, MouseButton::Right, 10, 10);
         MouseRelease(s, p, true, MouseButton::Right, 11, 10);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SimulationState s = test::StartedState(kW, kH);
    PixelSurface surface(kW, kH);
    s.Table.Present[2] = 1;
    s.Table.DrawX[2] = c.X;
    s.Table.DrawY[2] = c.Y;
    s.View.AngleStep = std::acos(-1.0L) / 2;
    c.Turn(s, surface);
    EXPECT_EQ(s.Table.ScreenX[2], 200);
    EXPECT_EQ(s.Table.ScreenY[2], 210);
    EXPECT_EQ(surface.Pixel(200, 210), kLime);
  }
}

TEST_F(Navigation, VazStopClearsSpinAndRedraws) {
  StructureView();
  state_.View.Spin = {0.1L, 0.2L, 0.3L};
  state_.View.Orientation = {1, 2, 3};
  const ParticleTable before = state_.Table;
  VazStopClick(state_, surface_, true);
  EXPECT_EQ(state_.View.Spin, AngleSet{});
  EXPECT_EQ(state_.View.Orientation, (AngleSet{1, 2, 3}));
  EXPECT_EQ(state_.Table.DrawX, before.DrawX);  // drawn with the cleared spin
  EXPECT_TRUE(Drawn());
}

TEST_F(Navigation, VazForvardAddsThreeZoomSteps) {
  ParticleView();
  VazForvardClick(state_, surface_, true);
  EXPECT_EQ(state_.View.Scale, 129);
  EXPECT_TRUE(Drawn());
}

TEST_F(Navigation, VazBackShrinksBySubtractingThenByDividing) {
  ParticleView();
  const Extended want[] = {111, 102, 93, 84, 75, 66, 57, 48, 39, 30, 21, 7, 7.0L / 3, 7.0L / 9};
  for (Extended w : want) {
    VazBackClick(state_, surface_, true);
    EXPECT_EQ(state_.View.Scale, w);
  }
  EXPECT_TRUE(Drawn());
}

TEST_F(Navigation, VazBackWithSmallZoomSteps) {
  struct Case {
    Extended ZoomStep, Scale, Want;
  };
  for (const Case& c : {Case{1, 8, 8}, Case{1, 9, 6}, Case{0.5L, 4, 8}, Case{0.5L, 4.5L, 3}}) {
    SCOPED_TRACE(testing::Message() << c.ZoomStep << " " << c.Scale);
    state_.View.ZoomStep = c.ZoomStep;
    state_.View.Scale = c.Scale;
    VazBackClick(state_, surface_, true);
    EXPECT_EQ(state_.View.Scale, c.Want);
  }
}

TEST_F(Navigation, MousePressRemembersWhereEachKindWentDown) {
  MousePress(state_, MouseButton::Right, 10, 20);
  MousePress(state_, MouseButton::Other, 30, 40);
  EXPECT_EQ(state_.View.RightDragStart, (ScreenPoint{10, 20}));
  EXPECT_EQ(state_.View.LeftDragStart, (ScreenPoint{30, 40}));
  EXPECT_FALSE(Drawn());
}

TEST_F(Navigation, LeftDragTurnsTheParticleViewOnce) {
  ParticleView();
  MousePress(state_, MouseButton::Other, 100, 100);
  MouseRelease(state_, surface_, true, MouseButton::Other, 150, 120);
  EXPECT_NEAR(state_.View.Orientation.Phi, -0.5L, 1e-18L);
  EXPECT_NEAR(state_.View.Orientation.Teta, 0.2L, 1e-18L);
  EXPECT_EQ(state_.View.Orientation.Psi, 0);
  EXPECT_EQ(state_.View.Spin, AngleSet{});
  EXPECT_EQ(state_.View.Scale, 120);
  EXPECT_TRUE(Drawn());
}

TEST_F(Navigation, RightDragUpEnlargesAndSidewaysTurnsAboutY) {
  ParticleView();
  MousePress(state_, MouseButton::Right, 100, 100);
  MouseRelease(state_, surface_, true, MouseButton::Right, 100, 90);
  EXPECT_EQ(state_.View.Scale, 150);
  EXPECT_EQ(state_.View.Orientation, AngleSet{});
  MousePress(state_, MouseButton::Right, 100, 100);
  MouseRelease(state_, surface_, true, MouseButton::Right, 80, 110);
  EXPECT_EQ(state_.View.Scale, 120);
  EXPECT_NEAR(state_.View.Orientation.Psi, 0.2L, 1e-18L);
  EXPECT_EQ(state_.View.Spin, AngleSet{});
}

TEST_F(Navigation, DragInTheParticleViewClearsLeftoverSpin) {
  ParticleView();
  state_.View.SpinOn = true;
  state_.View.Spin = {0.5L, 0, 0};
  MousePress(state_, MouseButton::Right, 0, 0);
  MouseRelease(state_, surface_, true, MouseButton::Right, 1, 0);
  // Only the component the right button turns reaches the orientation.
  EXPECT_EQ(state_.View.Orientation, (AngleSet{0, -0.01L, 0}));
  EXPECT_EQ(state_.View.Spin, AngleSet{});
}

TEST_F(Navigation, DragInTheStructureViewKeepsSpinningOnlyWithShowSpin) {
  StructureView();
  const ParticleTable start = state_.Table;
  MousePress(state_, MouseButton::Other, 0, 0);
  MouseRelease(state_, surface_, true, MouseButton::Other, 0, 3);
  ExpectPoints(state_.Table, Turned(start, {0.03L, 0, 0}), 0);
  EXPECT_EQ(state_.View.Spin, AngleSet{});

  ShowSpinChange(state_.View, true);
  MouseRelease(state_, surface_, true, MouseButton::Other, 2, 0);
  EXPECT_EQ(state_.View.Spin, (AngleSet{0, 0, -0.02L}));
  // A second drag adds to the speed.
  MouseRelease(state_, surface_, true, MouseButton::Other, 1, 0);
  EXPECT_EQ(state_.View.Spin, (AngleSet{0, 0, -0.02L - 0.01L}));
  VazStopClick(state_, surface_, true);
  EXPECT_EQ(state_.View.Spin, AngleSet{});
}

struct PanCase {
  PanDirection Direction;
  Extended ShiftX, ShiftY;
};

void PrintTo(const PanCase& c, std::ostream* os) { *os << static_cast<int>(c.Direction); }

class Pan : public Navigation, public testing::WithParamInterface<PanCase> {};

TEST_P(Pan, MovesByOneShiftStepAndRedraws) {
  ParticleView();
  PanCommand(state_, surface_, true, GetParam().Direction);
  EXPECT_EQ(state_.View.ShiftX, GetParam().ShiftX);
  EXPECT_EQ(state_.View.ShiftY, GetParam().ShiftY);
  const int x = 200 + static_cast<int>(GetParam().ShiftX);
  const int y = 150 + static_cast<int>(GetParam().ShiftY);
  EXPECT_EQ(surface_.Pixel(x, y), kLime);
  EXPECT_EQ(surface_.Count(kLime), 4);
}

INSTANTIATE_TEST_SUITE_P(FourWays, Pan,
                         testing::Values(PanCase{PanDirection::Left, -5, 0},
                                         PanCase{PanDirection::Right, 5, 0},
                                         PanCase{PanDirection::Up, 0, -5},
                                         PanCase{PanDirection::Down, 0, 5}));

TEST_F(Navigation, MoveToCenterRestoresZoomAndPanButNotTheTurn) {
  ParticleView();
  PanCommand(state_, surface_, true, PanDirection::Left);
  PanCommand(state_, surface_, true, PanDirection::Down);
  VazForvardClick(state_, surface_, true);
  RotationButtonClick(state_, surface_, true, RotationButton::VazPsi);
  state_.View.Spin = {0, 0.4L, 0};
  Whiten();
  MoveToCenter(state_, surface_, true);
  EXPECT_EQ(state_.View.Scale, 120);
  EXPECT_EQ(state_.View.ShiftX, 0);
  EXPECT_EQ(state_.View.ShiftY, 0);
  EXPECT_EQ(state_.View.Orientation, (AngleSet{0, -0.01L, 0}));
  EXPECT_EQ(state_.View.Spin, (AngleSet{0, 0.4L, 0}));
  EXPECT_EQ(surface_.Pixel(200, 150), kLime);
}

TEST_F(Navigation, TrackBarSetsBothStepsFromItsTable) {
  const Extended angle[] = {0.0005L, 0.001L, 0.002L, 0.003L, 0.005L, 0.01L,
                            0.05L,   0.1L,   0.5L,   1,      2};
  const Extended zoom[] = {0.5L, 1, 2, 3, 5, 7, 10, 15, 20, 30, 50};
  for (int position = 0; position <= 10; ++position) {
    SCOPED_TRACE(position);
    TrackBarChange(state_.View, position);
    EXPECT_EQ(state_.View.AngleStep, angle[position]);
    EXPECT_EQ(state_.View.ZoomStep, zoom[position]);
  }
}

TEST_F(Navigation, TrackBarToTenAndBackToFiveLeavesZoomStepSeven) {
  EXPECT_EQ(state_.View.ZoomStep, 3);
  TrackBarChange(state_.View, 10);
  TrackBarChange(state_.View, 5);
  EXPECT_EQ(state_.View.ZoomStep, 7);
  EXPECT_EQ(state_.View.AngleStep, 0.01L);
}

TEST_F(Navigation, TrackBarIgnoresPositionsOffItsScale) {
  TrackBarChange(state_.View, 11);
  TrackBarChange(state_.View, -1);
  EXPECT_EQ(state_.View.ZoomStep, 3);
  EXPECT_EQ(state_.View.AngleStep, 0.01L);
}

TEST_F(Navigation, ShowNumbersSetsTheFlagAndRedraws) {
  ParticleView();
  ShowNumbersChange(state_, surface_, true, true);
  EXPECT_TRUE(state_.View.ShowNumbers);
  ASSERT_EQ(surface_.Texts().size(), 1u);
  EXPECT_EQ(surface_.Texts()[0].Text, "2");
  Whiten();
  ShowNumbersChange(state_, surface_, true, false);
  EXPECT_FALSE(state_.View.ShowNumbers);
  EXPECT_TRUE(Drawn());
  EXPECT_EQ(surface_.Texts().size(), 1u);
}

TEST_F(Navigation, ShowSpinOnlySetsTheFlag) {
  ShowSpinChange(state_.View, true);
  EXPECT_TRUE(state_.View.SpinOn);
  ShowSpinChange(state_.View, false);
  EXPECT_FALSE(state_.View.SpinOn);
}

TEST_F(Navigation, HugeDragsAndZoomsDrawWithoutFailing) {
  ParticleView();
  state_.Table.Present[3] = 1;
  state_.Table.DrawX[3] = 1;
  MousePress(state_, MouseButton::Right, 0, std::numeric_limits<int>::max());
  MouseRelease(state_, surface_, true, MouseButton::Right, 0, std::numeric_limits<int>::min());
  EXPECT_EQ(state_.View.Scale, 120 + 3 * 4294967295.0L);
  // The slot at x = 1 lands far outside the area and is clipped; the origin stays.
  EXPECT_EQ(surface_.Count(kLime), 4);
  EXPECT_EQ(surface_.Count(kRed), 0);
  for (int n = 0; n < 20; ++n) VazForvardClick(state_, surface_, true);
  state_.View.ZoomStep = 1e4000L;
  VazForvardClick(state_, surface_, true);
  EXPECT_EQ(surface_.Count(kLime), 4);
  EXPECT_EQ(surface_.Pixel(200, 150), kLime);
}

}  // namespace
}  // namespace orbenza
