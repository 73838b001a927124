// During a run the picture is drawn when it is painted, not after every step:
// what a paint shows, and the screen positions it leaves, are those of the
// step just done; the end of the run leaves the last step drawn.

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <set>

#include "support/FormFixture.h"
#include "ui/DrawArea.h"
#include "ui/QImageSurface.h"
#include "views/Pictures.h"

namespace orbenza::testing {
namespace {

class RunPictureTest : public FormFixture {
 protected:
  // Slot 1 crossing the view fast; slot 2, which exerts nothing, far away.
  void StartMoving() {
    CreateWith("moving.orbz", [](SimulationState& s) {
      PutParticle(s, 1, -0.5L, 0, 0, 40, 0, 0);
      PutParticle(s, 2, 100, 0, 0);
      s.Table.A[2] = 0;
    });
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  void QueueStop() const { QTimer::singleShot(0, Child<QPushButton>("Go"), &QPushButton::click); }

  // Where drawing the state as it is now puts slot 1.
  std::pair<int, int> ProjectedNow() const {
    SimulationState copy = state;
    QImageSurface surface;
    surface.Resize(200, 200);
    DrawParticles(copy, surface, false);
    return {copy.Table.ScreenX[1], copy.Table.ScreenY[1]};
  }
};

TEST_F(RunPictureTest, APaintShowsTheStepJustDone) {
  StartMoving();
  auto* area = Child<DrawArea>("DrawArea");
  std::set<int> positions;
  int checked = 0;
  form->SetAfterStepObserver([&] {
    if (state.TimeCounter % 3 == 0) {
      const QImage painted = area->grab().toImage();
      const auto [x, y] = ProjectedNow();
      EXPECT_EQ(state.Table.ScreenX[1], x) << "step " << state.TimeCounter;
      EXPECT_EQ(state.Table.ScreenY[1], y) << "step " << state.TimeCounter;
      if (painted.rect().contains(x, y)) {
        EXPECT_NE(painted.pixel(x, y) & 0xffffff, 0u) << "step " << state.TimeCounter;
        ++checked;
      }
      positions.insert(x);
    }
    if (state.TimeCounter == 30) QueueStop();
  });
  Child<QPushButton>("Go")->click();
  EXPECT_EQ(state.TimeCounter, 30);
  EXPECT_GT(checked, 5);
  EXPECT_GT(positions.size(), 5u);  // the particle moved on screen between the paints
}

TEST_F(RunPictureTest, TheEndOfTheRunLeavesTheLastStepDrawn) {
  StartMoving();
  form->SetAfterStepObserver([&] {
    if (state.TimeCounter == 7) QueueStop();
  });
  Child<QPushButton>("Go")->click();
  ASSERT_EQ(state.TimeCounter, 7);
  const auto [x, y] = ProjectedNow();
  EXPECT_EQ(state.Table.ScreenX[1], x);
  EXPECT_EQ(state.Table.ScreenY[1], y);
}

}  // namespace
}  // namespace orbenza::testing
