// The zoom and rotation buttons of the window: which turn or zoom each gives.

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

}  // namespace
}  // namespace orbenza::testing
