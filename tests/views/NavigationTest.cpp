/*
 * Runs the view commands on a state and a pixel surface and checks both what they leave in View
 * and what they draw. The two display modes take a turn differently: the particle view keeps its
 * points and adds the angle to Orientation, while the structure view turns the Draw coordinates
 * themselves and leaves Orientation alone. A drag is a BeginDrag followed by an EndDrag, joined by
 * the start point that View keeps for that kind of button. Expected structure points are worked
 * out here with the projection functions, from the coordinates as they were before the command.
 */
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

using testing::PixelSurface;

// The centre is (200, 150). At the starting scale of 120 one unit across the screen is 60 pixels.
constexpr int kW = 400, kH = 300;

// The structure points turned by the rotation of `angles`.
std::vector<Point3> Turned(const ParticleTable& t, const AngleSet& angles) {
  // A ViewState of its own holds the matrix, so working out the expected points does not touch the
  // state under test. Point k of the table goes to out[k - 1].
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

class Navigation : public ::testing::Test {
 protected:
  // Slot 2 keeps its Draw coordinates of 0, so its lime dot starts at (200, 150) and shows where
  // the view has moved to.
  void ParticleView() {
    state_.DisplayMode = false;
    state_.Table.Present[2] = 1;  // at the origin
  }
  // The generated figure fills the Draw coordinates that Turned and ExpectPoints read, points 1 to
  // 19.
  void StructureView() {
    state_.DisplayMode = true;
    GenerateFigure(state_);
  }
  // Paints the surface white, so that a drawing shows as black.
  void Whiten() {
    surface_.SetBrushColor(kWhite);
    surface_.FillRect(0, 0, kW, kH);
  }
  // A drawing has a black background and a fresh surface holds no black, so one black pixel proves
  // a draw. After a first draw, Whiten has to come before this can prove another.
  bool Drawn() const { return surface_.Count(kBlack) > 0; }

  // The numbers expected below rest on the values this state starts with: Scale 120, AngleStep
  // 0.01, ZoomStep 3, and no shift, turn or spin.
  SimulationState state_ = testing::StartedState(kW, kH);
  PixelSurface surface_{kW, kH};
};

struct TurnCase {
  ViewAxis Axis;
  int Sign;         // the turn is Sign * AngleStep
  AngleSet Change;  // per unit of AngleStep
};

void PrintTo(const TurnCase& c, std::ostream* os) {
  *os << static_cast<int>(c.Axis) << (c.Sign > 0 ? "+" : "-");
}

// An AngleSet lists Teta, Psi and Phi in that order, so the Phi turns change the third value.
const TurnCase kTurns[] = {
    {ViewAxis::Teta, -1, {-1, 0, 0}}, {ViewAxis::Teta, 1, {1, 0, 0}},
    {ViewAxis::Psi, -1, {0, -1, 0}},  {ViewAxis::Psi, 1, {0, 1, 0}},
    {ViewAxis::Phi, 1, {0, 0, 1}},    {ViewAxis::Phi, -1, {0, 0, -1}},
};

// A turn by one step as the window's buttons give it.
void TurnOneStep(SimulationState& state, DrawSurface& surface, const TurnCase& c) {
  // Read from View at the call, so a test that wants another step sets AngleStep first.
  const Extended step = state.View.AngleStep;
  RotateAboutAxis(state, surface, true, c.Axis, c.Sign > 0 ? step : -step);
}

class Turns : public Navigation, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(Turns, AddOneStepToTheOrientationOfTheParticleView) {
  ParticleView();
  // A quarter has an exact binary form, so the sums can be compared for equality: Teta with sign
  // -1 gives 1 - 0.25 = 0.75.
  state_.View.AngleStep = 0.25L;
  state_.View.Orientation = {1, 2, 3};
  TurnOneStep(state_, surface_, GetParam());
  const AngleSet& c = GetParam().Change;
  EXPECT_EQ(state_.View.Orientation, (AngleSet{1 + c.Teta / 4, 2 + c.Psi / 4, 3 + c.Phi / 4}));
  EXPECT_EQ(state_.View.Spin, AngleSet{});
  EXPECT_TRUE(Drawn());
}

TEST_P(Turns, TurnTheStructureByOneStep) {
  StructureView();
  state_.View.Orientation = {1, 2, 3};
  const AngleSet& c = GetParam().Change;
  // Worked out before the turn, which overwrites the coordinates it starts from. 0.01 is the
  // starting AngleStep.
  const std::vector<Point3> want =
      Turned(state_.Table, {c.Teta * 0.01L, c.Psi * 0.01L, c.Phi * 0.01L});
  TurnOneStep(state_, surface_, GetParam());
  ExpectPoints(state_.Table, want, 0);
  EXPECT_EQ(state_.View.Spin, AngleSet{});
  EXPECT_EQ(state_.View.Orientation, (AngleSet{1, 2, 3}));
  EXPECT_TRUE(Drawn());
}

INSTANTIATE_TEST_SUITE_P(AllSix, Turns, ::testing::ValuesIn(kTurns));

TEST_F(Navigation, TetaTurnInTheParticleViewRaisesTetaByExactlyOneStep) {
  ParticleView();
  RotateAboutAxis(state_, surface_, true, ViewAxis::Teta, state_.View.AngleStep);
  EXPECT_EQ(state_.View.Orientation.Teta, 0.01L);
  EXPECT_EQ(state_.View.Spin, AngleSet{});
}

TEST_F(Navigation, TetaTurnTwiceTurnsTheStructureTwice) {
  StructureView();
  const ParticleTable start = state_.Table;
  RotateAboutAxis(state_, surface_, true, ViewAxis::Teta, state_.View.AngleStep);
  EXPECT_EQ(state_.View.Spin.Teta, 0);
  RotateAboutAxis(state_, surface_, true, ViewAxis::Teta, state_.View.AngleStep);
  // A step left behind in Spin.Teta would make the second turn 0.02 and the total 0.03.
  EXPECT_EQ(state_.View.Spin.Teta, 0);
  // One turn by 0.02 stands for two by 0.01 about the same axis; the small tolerance covers the
  // rounding of the extra multiplication.
  ExpectPoints(state_.Table, Turned(start, {0.02L, 0, 0}), 1e-17L);
}

TEST_F(Navigation, LeftoverSpinReachesTheOrientationWithItsOwnButton) {
  ParticleView();
  // A turn takes up the spin of its own axis and clears it, and leaves the other components
  // waiting: the Teta turn passes over the 0.3, the Phi turn adds 0.3 + 0.01.
  state_.View.Spin = {0, 0, 0.3L};
  RotateAboutAxis(state_, surface_, true, ViewAxis::Teta, state_.View.AngleStep);
  EXPECT_EQ(state_.View.Orientation, (AngleSet{0.01L, 0, 0}));
  EXPECT_EQ(state_.View.Spin, (AngleSet{0, 0, 0.3L}));
  RotateAboutAxis(state_, surface_, true, ViewAxis::Phi, state_.View.AngleStep);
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
      {"TetaUp", 0, 1,
       [](SimulationState& s, PixelSurface& p) {
         RotateAboutAxis(s, p, true, ViewAxis::Teta, s.View.AngleStep);
       }},
      {"PsiDown", 1, 0,
       [](SimulationState& s, PixelSurface& p) {
         RotateAboutAxis(s, p, true, ViewAxis::Psi, -s.View.AngleStep);
       }},
      {"LeftDragDown", 0, 1,
       [](SimulationState& s, PixelSurface& p) {
         BeginDrag(s, DragButton::LeftOrMiddle, 10, 10);
         EndDrag(s, p, true, DragButton::LeftOrMiddle, 10, 11);
       }},
      {"RightDragRight", 1, 0,
       [](SimulationState& s, PixelSurface& p) {
         BeginDrag(s, DragButton::Right, 10, 10);
         EndDrag(s, p, true, DragButton::Right, 11, 10);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh state for each case, so the quarter turns do not add up.
    SimulationState s = testing::StartedState(kW, kH);
    PixelSurface surface(kW, kH);
    s.Table.Present[2] = 1;
    s.Table.DrawX[2] = c.X;
    s.Table.DrawY[2] = c.Y;
    // acos(-1) is pi, so one step, or a drag of one pixel, is a quarter turn. The point (1, 0),
    // drawn at (260, 150) before the turn, ends at 150 + 60 = 210 below the centre; a picture
    // drawn with the old orientation would miss that pixel.
    s.View.AngleStep = std::acos(-1.0L) / 2;
    c.Turn(s, surface);
    EXPECT_EQ(s.Table.ScreenX[2], 200);
    EXPECT_EQ(s.Table.ScreenY[2], 210);
    EXPECT_EQ(surface.Pixel(200, 210), kLime);
  }
}

TEST_F(Navigation, StopSpinClearsSpinAndRedraws) {
  StructureView();
  // If the redraw came before the clearing, it would turn the structure by these angles once more
  // and DrawX would change.
  state_.View.Spin = {0.1L, 0.2L, 0.3L};
  state_.View.Orientation = {1, 2, 3};
  const ParticleTable before = state_.Table;
  StopSpin(state_, surface_, true);
  EXPECT_EQ(state_.View.Spin, AngleSet{});
  EXPECT_EQ(state_.View.Orientation, (AngleSet{1, 2, 3}));
  EXPECT_EQ(state_.Table.DrawX, before.DrawX);  // drawn with the cleared spin
  EXPECT_TRUE(Drawn());
}

TEST_F(Navigation, ZoomInAddsThreeZoomSteps) {
  ParticleView();
  ZoomIn(state_, surface_, true);
  // Three steps of 3 are added: 120 + 9 = 129.
  EXPECT_EQ(state_.View.Scale, 129);
  EXPECT_TRUE(Drawn());
}

TEST_F(Navigation, ZoomOutShrinksBySubtractingThenByDividing) {
  ParticleView();
  // Three steps come off while the scale is large against the step, as in 30 - 9 = 21. At 21,
  // which is seven steps, it is divided by the step instead, 21 / 3 = 7 and then 7 / 3, so it
  // stays positive.
  const Extended want[] = {111, 102, 93, 84, 75, 66, 57, 48, 39, 30, 21, 7, 7.0L / 3, 7.0L / 9};
  for (Extended w : want) {
    ZoomOut(state_, surface_, true);
    EXPECT_EQ(state_.View.Scale, w);
  }
  EXPECT_TRUE(Drawn());
}

TEST_F(Navigation, ZoomOutWithSmallZoomSteps) {
  struct Case {
    Extended ZoomStep, Scale, Want;
  };
  // With step 1, 8 / 1 stays 8 but 9 - 3 gives 6; with step 0.5, 4 / 0.5 gives 8 but 4.5 - 1.5
  // gives 3. The change from dividing to subtracting thus lies between eight and nine steps.
  for (const Case& c : {Case{1, 8, 8}, Case{1, 9, 6}, Case{0.5L, 4, 8}, Case{0.5L, 4.5L, 3}}) {
    SCOPED_TRACE(::testing::Message() << c.ZoomStep << " " << c.Scale);
    state_.View.ZoomStep = c.ZoomStep;
    state_.View.Scale = c.Scale;
    ZoomOut(state_, surface_, true);
    EXPECT_EQ(state_.View.Scale, c.Want);
  }
}

// The two kinds of button keep separate start points, so the second press does not disturb the
// first. A press alone draws nothing.
TEST_F(Navigation, BeginDragRemembersWhereEachKindWentDown) {
  BeginDrag(state_, DragButton::Right, 10, 20);
  BeginDrag(state_, DragButton::LeftOrMiddle, 30, 40);
  EXPECT_EQ(state_.View.RightDragStart, (ScreenPoint{10, 20}));
  EXPECT_EQ(state_.View.LeftDragStart, (ScreenPoint{30, 40}));
  EXPECT_FALSE(Drawn());
}

TEST_F(Navigation, LeftDragTurnsTheParticleViewOnce) {
  ParticleView();
  BeginDrag(state_, DragButton::LeftOrMiddle, 100, 100);
  EndDrag(state_, surface_, true, DragButton::LeftOrMiddle, 150, 120);
  // A pixel is worth one AngleStep: 50 to the right give Phi -50 * 0.01 = -0.5, 20 down give Teta
  // 20 * 0.01 = 0.2.
  EXPECT_NEAR(state_.View.Orientation.Phi, -0.5L, 1e-18L);
  EXPECT_NEAR(state_.View.Orientation.Teta, 0.2L, 1e-18L);
  EXPECT_EQ(state_.View.Orientation.Psi, 0);
  EXPECT_EQ(state_.View.Spin, AngleSet{});
  EXPECT_EQ(state_.View.Scale, 120);
  EXPECT_TRUE(Drawn());
}

TEST_F(Navigation, RightDragUpEnlargesAndSidewaysTurnsAboutY) {
  ParticleView();
  BeginDrag(state_, DragButton::Right, 100, 100);
  EndDrag(state_, surface_, true, DragButton::Right, 100, 90);
  // Up enlarges by one ZoomStep a pixel: 120 + 10 * 3 = 150. The second drag goes 10 down, back to
  // 120, and 20 to the left, which gives Psi +0.2.
  EXPECT_EQ(state_.View.Scale, 150);
  EXPECT_EQ(state_.View.Orientation, AngleSet{});
  BeginDrag(state_, DragButton::Right, 100, 100);
  EndDrag(state_, surface_, true, DragButton::Right, 80, 110);
  EXPECT_EQ(state_.View.Scale, 120);
  EXPECT_NEAR(state_.View.Orientation.Psi, 0.2L, 1e-18L);
  EXPECT_EQ(state_.View.Spin, AngleSet{});
}

TEST_F(Navigation, DragInTheParticleViewClearsLeftoverSpin) {
  ParticleView();
  state_.View.SpinOn = true;
  // Unlike a button turn, which leaves the spin of other axes in place, a drag here drops the 0.5
  // on Teta, even with SpinOn set.
  state_.View.Spin = {0.5L, 0, 0};
  BeginDrag(state_, DragButton::Right, 0, 0);
  EndDrag(state_, surface_, true, DragButton::Right, 1, 0);
  // Only the component the right button turns reaches the orientation.
  EXPECT_EQ(state_.View.Orientation, (AngleSet{0, -0.01L, 0}));
  EXPECT_EQ(state_.View.Spin, AngleSet{});
}

TEST_F(Navigation, DragInTheStructureViewKeepsSpinningOnlyWithShowSpin) {
  StructureView();
  const ParticleTable start = state_.Table;
  BeginDrag(state_, DragButton::LeftOrMiddle, 0, 0);
  // With SpinOn off the drag turns the structure once, by 3 * 0.01, and leaves no speed behind.
  EndDrag(state_, surface_, true, DragButton::LeftOrMiddle, 0, 3);
  ExpectPoints(state_.Table, Turned(start, {0.03L, 0, 0}), 0);
  EXPECT_EQ(state_.View.Spin, AngleSet{});

  SetSpinKept(state_.View, true);
  // There is no new BeginDrag, so this drag and the next are both measured from the start point
  // (0, 0) above: 2 pixels give -0.02 and 1 pixel another -0.01.
  EndDrag(state_, surface_, true, DragButton::LeftOrMiddle, 2, 0);
  EXPECT_EQ(state_.View.Spin, (AngleSet{0, 0, -0.02L}));
  // A second drag adds to the speed.
  EndDrag(state_, surface_, true, DragButton::LeftOrMiddle, 1, 0);
  EXPECT_EQ(state_.View.Spin, (AngleSet{0, 0, -0.02L - 0.01L}));
  StopSpin(state_, surface_, true);
  EXPECT_EQ(state_.View.Spin, AngleSet{});
}

// A direction and the shifts expected after one command from an unshifted view.
struct PanCase {
  PanDirection Direction;
  Extended ShiftX, ShiftY;
};

void PrintTo(const PanCase& c, std::ostream* os) { *os << static_cast<int>(c.Direction); }

class PanCommands : public Navigation, public ::testing::WithParamInterface<PanCase> {};

TEST_P(PanCommands, MovesByOneShiftStepAndRedraws) {
  ParticleView();
  Pan(state_, surface_, true, GetParam().Direction);
  EXPECT_EQ(state_.View.ShiftX, GetParam().ShiftX);
  EXPECT_EQ(state_.View.ShiftY, GetParam().ShiftY);
  const int x = 200 + static_cast<int>(GetParam().ShiftX);
  const int y = 150 + static_cast<int>(GetParam().ShiftY);
  EXPECT_EQ(surface_.Pixel(x, y), kLime);
  // Four lime pixels are one small dot, so the picture shows the new place and nothing is left at
  // another.
  EXPECT_EQ(surface_.Count(kLime), 4);
}

INSTANTIATE_TEST_SUITE_P(FourWays, PanCommands,
                         ::testing::Values(PanCase{PanDirection::Left, -5, 0},
                                         PanCase{PanDirection::Right, 5, 0},
                                         PanCase{PanDirection::Up, 0, -5},
                                         PanCase{PanDirection::Down, 0, 5}));

TEST_F(Navigation, MoveToCenterRestoresZoomAndPanButNotTheTurn) {
  ParticleView();
  Pan(state_, surface_, true, PanDirection::Left);
  Pan(state_, surface_, true, PanDirection::Down);
  ZoomIn(state_, surface_, true);
  RotateAboutAxis(state_, surface_, true, ViewAxis::Psi, -state_.View.AngleStep);
  // Set by hand to show that centring leaves the spin as well as the turn alone.
  state_.View.Spin = {0, 0.4L, 0};
  // Wipes the earlier dots, so the lime pixel checked at the end can come only from CentreView's
  // own drawing.
  Whiten();
  CentreView(state_, surface_, true);
  EXPECT_EQ(state_.View.Scale, 120);
  EXPECT_EQ(state_.View.ShiftX, 0);
  EXPECT_EQ(state_.View.ShiftY, 0);
  EXPECT_EQ(state_.View.Orientation, (AngleSet{0, -0.01L, 0}));
  EXPECT_EQ(state_.View.Spin, (AngleSet{0, 0.4L, 0}));
  EXPECT_EQ(surface_.Pixel(200, 150), kLime);
}

// Both tables have 11 entries, for positions 0 to 10, and one position picks from both: position 5
// gives angle 0.01 and zoom 7.
TEST_F(Navigation, TrackBarSetsBothStepsFromItsTable) {
  const Extended angle[] = {0.0005L, 0.001L, 0.002L, 0.003L, 0.005L, 0.01L,
                            0.05L,   0.1L,   0.5L,   1,      2};
  const Extended zoom[] = {0.5L, 1, 2, 3, 5, 7, 10, 15, 20, 30, 50};
  for (int position = 0; position <= 10; ++position) {
    SCOPED_TRACE(position);
    SetStepSizes(state_.View, position);
    EXPECT_EQ(state_.View.AngleStep, angle[position]);
    EXPECT_EQ(state_.View.ZoomStep, zoom[position]);
  }
}

TEST_F(Navigation, TrackBarToTenAndBackToFiveLeavesZoomStepSeven) {
  // The starting step of 3 is not what position 5 gives, so moving the bar away and back does not
  // restore it, while the angle 0.01 is the same in both.
  EXPECT_EQ(state_.View.ZoomStep, 3);
  SetStepSizes(state_.View, 10);
  SetStepSizes(state_.View, 5);
  EXPECT_EQ(state_.View.ZoomStep, 7);
  EXPECT_EQ(state_.View.AngleStep, 0.01L);
}

TEST_F(Navigation, TrackBarIgnoresPositionsOffItsScale) {
  // One past each end of the scale; both steps keep their starting values.
  SetStepSizes(state_.View, 11);
  SetStepSizes(state_.View, -1);
  EXPECT_EQ(state_.View.ZoomStep, 3);
  EXPECT_EQ(state_.View.AngleStep, 0.01L);
}

TEST_F(Navigation, ShowNumbersSetsTheFlagAndRedraws) {
  ParticleView();
  SetShowNumbers(state_, surface_, true, true);
  EXPECT_TRUE(state_.View.ShowNumbers);
  ASSERT_EQ(surface_.Texts().size(), 1u);
  EXPECT_EQ(surface_.Texts()[0].Text, "2");
  Whiten();
  SetShowNumbers(state_, surface_, true, false);
  EXPECT_FALSE(state_.View.ShowNumbers);
  EXPECT_TRUE(Drawn());
  // The surface still holds the text of the first drawing, so a size of 1 means that the second
  // added none.
  EXPECT_EQ(surface_.Texts().size(), 1u);
}

TEST_F(Navigation, ShowSpinOnlySetsTheFlag) {
  SetSpinKept(state_.View, true);
  EXPECT_TRUE(state_.View.SpinOn);
  SetSpinKept(state_.View, false);
  EXPECT_FALSE(state_.View.SpinOn);
}

TEST_F(Navigation, HugeDragsAndZoomsDrawWithoutFailing) {
  ParticleView();
  state_.Table.Present[3] = 1;
  state_.Table.DrawX[3] = 1;
  BeginDrag(state_, DragButton::Right, 0, std::numeric_limits<int>::max());
  EndDrag(state_, surface_, true, DragButton::Right, 0, std::numeric_limits<int>::min());
  // The drag is 4294967295 pixels upwards, more than an int holds, so the difference has to be
  // taken in a wider type to give this scale.
  EXPECT_EQ(state_.View.Scale, 120 + 3 * 4294967295.0L);
  // The slot at x = 1 lands far outside the area and is clipped; the origin stays.
  EXPECT_EQ(surface_.Count(kLime), 4);
  EXPECT_EQ(surface_.Count(kRed), 0);
  for (int n = 0; n < 20; ++n) ZoomIn(state_, surface_, true);
  // Beyond the range of a double, so the scale needs the wider Extended. The slot at the origin
  // still lands on the centre, as 0 times a finite scale is 0; an infinite scale would give NaN
  // there.
  state_.View.ZoomStep = 1e4000L;
  ZoomIn(state_, surface_, true);
  EXPECT_EQ(surface_.Count(kLime), 4);
  EXPECT_EQ(surface_.Pixel(200, 150), kLime);
}

}  // namespace
}  // namespace orbenza
