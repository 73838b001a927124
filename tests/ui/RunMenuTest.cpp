// The Run menu: Step is a run's step, Run Steps stops by itself at exactly N,
// Stop at Step ends the running run after the step asked for.

#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "state/NumberText.h"
#include "state/UndoState.h"
#include "support/FormFixture.h"

namespace orbenza::testing {
namespace {

class RunMenuTest : public FormFixture {
 protected:
  // Two interacting particles under PES in taon mode, so a step changes every value.
  void StartPair() {
    config_ = CreateWith("pair.orbz", [](SimulationState& s) {
      PutParticle(s, 1, 0, 0, 0, 0.1L, 0, 0);
      PutParticle(s, 2, 0.9L, 0.2L, -0.1L, 0, 0.05L, 0);
    });
    Child<QRadioButton>("PolyExpSum")->setChecked(true);
    Child<QRadioButton>("Taoscope")->setChecked(true);
  }
  // A run started with Go, stopped by a queued click once the count reaches `count`.
  UndoState RunWithGo(int count) {
    auto* go = Child<QPushButton>("Go");
    form->SetAfterStepObserver([this, go, count] {
      if (state.TimeCounter >= count) QTimer::singleShot(0, go, &QPushButton::click);
    });
    go->click();
    form->SetAfterStepObserver(nullptr);
    return CaptureUndoState(state);
  }
  void Reopen() {
    prompts.OpenAnswers.push_back(QString::fromStdString(config_));
    Action("Open1")->trigger();
  }

  std::string config_;
};

TEST_F(RunMenuTest, StepsAreTheStepsOfARun) {
  StartPair();
  const UndoState byGo = RunWithGo(3);
  ASSERT_EQ(byGo.TimeCounter, 3);

  Reopen();
  ASSERT_EQ(state.TimeCounter, 0);
  for (int n = 1; n <= 3; ++n) {
    Action("Step1")->trigger();
    EXPECT_EQ(state.TimeCounter, n);
    EXPECT_TRUE(state.Stopped);
  }
  EXPECT_TRUE(SameUndoState(CaptureUndoState(state), byGo));
  EXPECT_EQ(Listing().CellText(1, 6).toStdString(), FormatNumber(byGo.Table.X[1], '.'));
  EXPECT_TRUE(prompts.Errors.isEmpty());
}

TEST_F(RunMenuTest, RunStepsStopsByItselfAtExactlyN) {
  StartPair();
  const UndoState byGo = RunWithGo(7);
  Reopen();
  prompts.IntegerAnswers = {7};
  Action("RunSteps1")->trigger();
  EXPECT_TRUE(state.Stopped);
  EXPECT_EQ(state.TimeCounter, 7);
  EXPECT_EQ(Child<QPushButton>("Go")->text(), "Go");
  EXPECT_TRUE(SameUndoState(CaptureUndoState(state), byGo));
  ASSERT_EQ(prompts.IntegerQuestions.size(), 1);
  EXPECT_TRUE(prompts.IntegerQuestions[0].startsWith("Run Steps: Number of steps: [1, 2147483647] 100"))
      << prompts.IntegerQuestions[0].toStdString();

  // Counted from where the count stands; the next question offers the last answer.
  prompts.IntegerAnswers = {2};
  Action("RunSteps1")->trigger();
  EXPECT_EQ(state.TimeCounter, 9);
  EXPECT_TRUE(prompts.IntegerQuestions[1].endsWith("] 7"));

  // Cancelled: no run.
  Action("RunSteps1")->trigger();
  EXPECT_EQ(state.TimeCounter, 9);
}

TEST_F(RunMenuTest, StopAtStepEndsTheRunningRunAfterThatStep) {
  StartPair();
  prompts.IntegerAnswers = {12};
  form->SetAfterStepObserver([this] {
    if (state.TimeCounter == 3) QTimer::singleShot(0, Action("StopAtStep1"), &QAction::trigger);
    // A safety stop, should Stop at Step not work.
    if (state.TimeCounter == 50)
      QTimer::singleShot(0, Child<QPushButton>("Go"), &QPushButton::click);
  });
  Child<QPushButton>("Go")->click();
  EXPECT_EQ(state.TimeCounter, 12);
  EXPECT_TRUE(state.Stopped);

  // A step already passed stops at once; the target does not outlive its run.
  prompts.IntegerAnswers = {5};
  form->SetAfterStepObserver([this] {
    if (state.TimeCounter == 14) QTimer::singleShot(0, Action("StopAtStep1"), &QAction::trigger);
    if (state.TimeCounter == 40)
      QTimer::singleShot(0, Child<QPushButton>("Go"), &QPushButton::click);
  });
  Child<QPushButton>("Go")->click();
  EXPECT_EQ(state.TimeCounter, 14);
  form->SetAfterStepObserver(nullptr);
  EXPECT_EQ(RunWithGo(20).TimeCounter, 20);
  EXPECT_FALSE(Action("StopAtStep1")->isEnabled());
}

TEST_F(RunMenuTest, CommandsFollowTheRunAndThePicture) {
  StartPair();
  EXPECT_TRUE(Action("Step1")->isEnabled());
  EXPECT_TRUE(Action("RunSteps1")->isEnabled());
  EXPECT_FALSE(Action("StopAtStep1")->isEnabled());
  bool checked = false;
  form->SetAfterStepObserver([&] {
    if (state.TimeCounter != 1) return;
    checked = true;
    EXPECT_FALSE(Action("Step1")->isEnabled());
    EXPECT_FALSE(Action("RunSteps1")->isEnabled());
    EXPECT_TRUE(Action("StopAtStep1")->isEnabled());
    // Step's shortcut during a run does nothing.
    Action("Step1")->trigger();
    QTimer::singleShot(0, Child<QPushButton>("Go"), &QPushButton::click);
  });
  Child<QPushButton>("Go")->click();
  EXPECT_TRUE(checked);
  EXPECT_EQ(state.TimeCounter, 1);

  Action("Spiral1")->trigger();
  EXPECT_FALSE(Action("Step1")->isEnabled());
  Action("Step1")->trigger();
  EXPECT_EQ(state.TimeCounter, 1);
}

TEST_F(RunMenuTest, AFaultingStepIsReportedAndLeavesTheStateOfTheLastStep) {
  CreateWith("fault.orbz", [](SimulationState& s) {
    PutParticle(s, 1, 0, 0, 0);
    PutParticle(s, 2, 0, 0, 0);
  });
  const UndoState before = CaptureUndoState(state);
  Action("Step1")->trigger();
  EXPECT_EQ(prompts.Errors.size(), 1);
  EXPECT_TRUE(SameUndoState(CaptureUndoState(state), before));
  EXPECT_TRUE(state.Stopped);
  EXPECT_FALSE(Action("Undo1")->isEnabled());
}

TEST_F(RunMenuTest, NoTwoCommandsShareAShortcut) {
  Create();
  QMap<QString, QString> owners;
  for (QAction* action : form->findChildren<QAction*>()) {
    for (const QKeySequence& key : action->shortcuts()) {
      const QString text = key.toString();
      EXPECT_FALSE(owners.contains(text))
          << text.toStdString() << ": " << owners.value(text).toStdString() << " and "
          << action->objectName().toStdString();
      owners[text] = action->objectName();
    }
  }
  EXPECT_EQ(owners.value("F9"), "Step1");
  EXPECT_EQ(owners.value("Ctrl+F9"), "RunSteps1");
  EXPECT_EQ(owners.value("Shift+F9"), "StopAtStep1");
}

}  // namespace
}  // namespace orbenza::testing
