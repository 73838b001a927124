// During a run the listing and the picture repaint at display rate while the
// model and the image follow every step; the timer, a queued Stop click and a
// modal dialog keep working.

#include <QAction>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "state/NumberText.h"
#include "support/FormFixture.h"
#include "ui/DrawArea.h"

namespace orbenza::testing {
namespace {

class RunRepaintTest : public FormFixture {
 protected:
  // Particle view on screen with slot 1 moving along all three axes and slot 2,
  // which exerts nothing, far away.
  void StartMoving() {
    CreateWith("moving.orbz", [](SimulationState& s) {
      PutParticle(s, 1, 0, 0, 0, 1, -2, 3);
      PutParticle(s, 2, 100, 0, 0);
      s.Table.A[2] = 0;
    });
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  ListingTable* Table() const { return Child<ListingTable>("DavezTable"); }
  DrawArea* Area() const { return Child<DrawArea>("DrawArea"); }
  bool RepaintsWaiting() const { return Table()->RepaintPending() || Area()->RepaintPending(); }
  void QueueStop() const { QTimer::singleShot(0, Child<QPushButton>("Go"), &QPushButton::click); }
  void Go() const { Child<QPushButton>("Go")->click(); }
};

TEST_F(RunRepaintTest, ListingIsCurrentAfterEveryStepWhileItsRepaintIsPaced) {
  StartMoving();
  int steps = 0;
  QString previousX;
  form->SetAfterStepObserver([&] {
    ++steps;
    EXPECT_TRUE(Table()->RepaintPaced());
    EXPECT_TRUE(Area()->RepaintPaced());
    const ParticleTable& t = state.Table;
    const Extended position[] = {t.X[1], t.Y[1], t.Z[1]};
    for (int axis = 0; axis < 3; ++axis) {
      SCOPED_TRACE(axis);
      const QString expected = QString::fromStdString(FormatNumber(position[axis], '.'));
      EXPECT_EQ(Listing().CellText(1, 6 + axis), expected);
      EXPECT_EQ(Listing().data(Listing().index(1, 6 + axis)).toString(), expected);
    }
    EXPECT_NE(Listing().CellText(1, 6), previousX);
    previousX = Listing().CellText(1, 6);
    if (state.TimeCounter == 25) QueueStop();
  });
  Go();
  EXPECT_EQ(steps, 25);
  EXPECT_EQ(state.TimeCounter, 25);
  // The end of the run shows what still waited; afterwards every change repaints at once.
  EXPECT_FALSE(Table()->RepaintPaced());
  EXPECT_FALSE(Area()->RepaintPaced());
  EXPECT_FALSE(RepaintsWaiting());
}

// With the step count shown, "Time:" follows the run at display rate (at most
// once per 16 ms, plus the first step and the end) and shows the last step
// once the run has stopped.
TEST_F(RunRepaintTest, TimeLabelFollowsTheRunAtDisplayRate) {
  StartMoving();
  auto* label = Child<QLabel>("LTime");
  QTest::mouseDClick(label, Qt::LeftButton);
  ASSERT_TRUE(form->ShowTime());
  constexpr int kSteps = 400;
  int changes = 0;
  QString shown = label->text();
  QElapsedTimer clock;
  clock.start();
  form->SetAfterStepObserver([&] {
    if (label->text() != shown) {
      ++changes;
      shown = label->text();
      EXPECT_LE(shown.toInt(), state.TimeCounter);  // never ahead of the run
    }
    if (state.TimeCounter == kSteps) QueueStop();
  });
  Go();
  const qint64 elapsed = clock.elapsed();
  EXPECT_GE(changes, 1);
  EXPECT_LE(changes, elapsed / 16 + 2) << elapsed << " ms";
  EXPECT_EQ(label->text(), QString::number(kSteps));
}

TEST_F(RunRepaintTest, ModalDialogSuspendsTheRunWhileWaitingRepaintsAreShown) {
  StartMoving();
  QDialog dialog(form.get());
  form->SetAboutBox(&dialog);
  std::int32_t atDialog = -1;
  bool shownDuringDialog = false;
  form->SetAfterStepObserver([&] {
    if (state.TimeCounter == 3) {
      QTimer::singleShot(0, form.get(), [&] {
        // Runs inside the dialog's own event loop.
        QTimer::singleShot(0, &dialog, [&] {
          EXPECT_TRUE(dialog.isVisible());
          atDialog = state.TimeCounter;
          shownDuringDialog = QTest::qWaitFor([&] { return !RepaintsWaiting(); }, 10000);
          QTest::qWait(50);
          EXPECT_EQ(state.TimeCounter, atDialog);
          dialog.reject();
        });
        Action("About1")->trigger();
      });
    }
    if (state.TimeCounter == 6) QueueStop();
  });
  Go();
  EXPECT_EQ(atDialog, 3);
  EXPECT_TRUE(shownDuringDialog);
  EXPECT_EQ(state.TimeCounter, 6);
  EXPECT_TRUE(state.Stopped);
  EXPECT_TRUE(prompts.Errors.isEmpty());
}

TEST_F(RunRepaintTest, TimerFiresDuringARun) {
  StartMoving();
  Action("ShowSpin1")->trigger();
  auto* timer = form->findChild<QTimer*>("Timer");
  ASSERT_NE(timer, nullptr);
  int fired = 0;
  QObject::connect(timer, &QTimer::timeout, form.get(), [&] { ++fired; });
  bool stopQueued = false;
  form->SetAfterStepObserver([&] {
    // Without the timer the run ends at the step limit and the check below fails.
    if (!stopQueued && (fired >= 2 || state.TimeCounter >= 2000000)) {
      QueueStop();
      stopQueued = true;
    }
  });
  Go();
  EXPECT_GE(fired, 2);
  EXPECT_TRUE(state.Stopped);
  EXPECT_TRUE(prompts.Errors.isEmpty());
}

}  // namespace
}  // namespace orbenza::testing
