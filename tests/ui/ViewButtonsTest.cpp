// The zoom and rotation buttons of the window: which turn or zoom each gives.

#include <QSlider>
#include <QTest>
#include <QToolButton>

#include "support/FormFixture.h"

namespace orbenza::testing {
namespace {

class ViewButtonsTest : public FormFixture {};

TEST_F(ViewButtonsTest, EachRotationButtonTurnsTheParticleViewOneStepAboutItsAxis) {
  struct Case {
    const char* Button;
    AngleSet Change;  // per unit of AngleStep
  };
  const Case cases[] = {
      {"VazTeta", {-1, 0, 0}}, {"VazTeta1", {1, 0, 0}}, {"VazPsi", {0, -1, 0}},
      {"VazPsi1", {0, 1, 0}},  {"VazPhi", {0, 0, 1}},   {"VazPhi1", {0, 0, -1}},
  };
  Create();
  Action("Davez1")->trigger();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Button);
    state.View.AngleStep = 0.25L;
    state.View.Orientation = {1, 2, 3};
    QTest::mouseClick(Child<QToolButton>(c.Button), Qt::LeftButton);
    EXPECT_EQ(state.View.Orientation,
              (AngleSet{1 + c.Change.Teta / 4, 2 + c.Change.Psi / 4, 3 + c.Change.Phi / 4}));
    EXPECT_EQ(state.View.Spin, AngleSet{});
  }
}

TEST_F(ViewButtonsTest, ForwardZoomsInBackZoomsOutAndTheMiddleButtonStopsTheSpin) {
  Create();
  state.View.Scale = 120;
  state.View.ZoomStep = 3;
  QTest::mouseClick(Child<QToolButton>("VazForvard"), Qt::LeftButton);
  EXPECT_EQ(state.View.Scale, 129);
  QTest::mouseClick(Child<QToolButton>("VazBack"), Qt::LeftButton);
  QTest::mouseClick(Child<QToolButton>("VazBack"), Qt::LeftButton);
  EXPECT_EQ(state.View.Scale, 111);
  state.View.Spin = {0.5L, 0.25L, 0.125L};
  QTest::mouseClick(Child<QToolButton>("VazStop"), Qt::LeftButton);
  EXPECT_EQ(state.View.Spin, AngleSet{});
}

// The "Amplitude" slider sets how far one click zooms and turns: zoom in adds
// three of its zoom steps to the scale, zoom out takes three away or, on a
// scale under nine steps, divides by one step; a turn button adds one angle step.
TEST_F(ViewButtonsTest, TheSliderPositionSetsHowFarEachZoomAndTurnClickGoes) {
  struct Case {
    int Position;
    Extended ZoomedIn, ZoomedOut;  // from a scale of 120
    Extended AngleStep;
  };
  // In this order each position is a move of the slider, which starts at 5.
  const Case cases[] = {
      {0, 121.5L, 118.5L, 0.0005L},  // zoom step 0.5
      {5, 141, 99, 0.01L},           // zoom step 7
      {10, 270, 2.4L, 2},            // zoom step 50: 120 is under 450, so 120 / 50
  };
  Create();
  Action("Davez1")->trigger();
  auto* slider = Child<QSlider>("TrackBar");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Position);
    ASSERT_NE(slider->value(), c.Position);
    slider->setValue(c.Position);

    state.View.Scale = 120;
    QTest::mouseClick(Child<QToolButton>("VazForvard"), Qt::LeftButton);
    EXPECT_EQ(state.View.Scale, c.ZoomedIn);
    state.View.Scale = 120;
    QTest::mouseClick(Child<QToolButton>("VazBack"), Qt::LeftButton);
    EXPECT_EQ(state.View.Scale, c.ZoomedOut);

    state.View.Orientation = {1, 2, 3};
    QTest::mouseClick(Child<QToolButton>("VazTeta1"), Qt::LeftButton);
    QTest::mouseClick(Child<QToolButton>("VazPhi1"), Qt::LeftButton);
    EXPECT_EQ(state.View.Orientation, (AngleSet{1 + c.AngleStep, 2, 3 - c.AngleStep}));
  }
}

}  // namespace
}  // namespace orbenza::testing
