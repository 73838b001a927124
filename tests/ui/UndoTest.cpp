// Edit > Undo, Redo and Revert to Saved: what each undoable command brings back,
// bit for bit, and that none of it writes a file.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <filesystem>
#include <map>

#include "state/NumberText.h"
#include "state/UndoState.h"
#include "support/FormFixture.h"

namespace orbenza::testing {
namespace {

// Drives the window's commands and compares whole captured states before and after Undo, Redo and
// Revert to Saved. StartMoving opens a configuration with two moving particles, Run advances it by
// an exact number of steps, and ExpectState compares the model and two of its displays with an
// earlier capture. A run counts as one undoable command however many steps it took. Files takes
// the folder's contents before a sequence, so that a later comparison shows whether a command
// wrote anything.
class UndoTest : public FormFixture {
 protected:
  void StartMoving() {
    config_ = CreateWith("moving.orbz", [](SimulationState& s) {
      PutParticle(s, 1, 0, 0, 0, 1, 0.5L, 0);
      PutParticle(s, 2, 0.7L, 0.1L, 0, 0, 0, 0.25L);
      s.Dt = 0.002L;
    });
    // The box is set to the file's Dt as well, because start-up puts 0.001 into state.Dt and
    // leaves the loaded value in the box only.
    EditDt("0.002");
  }
  // Setting the text alone does not change state.Dt; the new value is taken when the control is
  // left.
  void EditDt(const QString& text) {
    Child<QLineEdit>("EditDT")->setText(text);
    LeaveControl(Child<QLineEdit>("EditDT"));
  }
  // Go's click returns only when the run has ended, so the stop must be arranged beforehand. With
  // the counter at 2, Run(5) sets end to 7; after the step that reaches 7 a second click on Go is
  // queued, and the run handles it before taking another step.
  void Run(int steps) {
    auto* go = Child<QPushButton>("Go");
    const int end = state.TimeCounter + steps;
    form->SetAfterStepObserver([this, go, end] {
      if (state.TimeCounter == end) QTimer::singleShot(0, go, &QPushButton::click);
    });
    go->click();
    // The observer is removed because Undo can turn the counter back, and a later, longer run
    // would then pass the old end and be stopped there.
    form->SetAfterStepObserver(nullptr);
  }
  // Every file of the folder with its bytes.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
      files[entry.path().string()] = ReadBytes(entry.path().string());
    return files;
  }
  // Checks the model bit for bit, then the time label and slot 1's X cell, so an undo that
  // restores the state without refreshing the window fails too. An empty slot must show an empty
  // cell.
  void ExpectState(const UndoState& expected) {
    EXPECT_TRUE(SameUndoState(CaptureUndoState(state), expected));
    EXPECT_EQ(Child<QLabel>("LTime")->text(), QString::number(expected.TimeCounter));
    EXPECT_EQ(Listing().CellText(1, 6).toStdString(),
              state.IsPresent(1) ? FormatNumber(expected.Table.X[1], '.') : "");
  }

  // Path of the file StartMoving created, kept for the tests that open it again or delete it.
  std::string config_;
};

TEST_F(UndoTest, UndoOfARunRestoresTheTableBitForBitAndRedoItsEnd) {
  StartMoving();
  Run(2);
  // Taken between two runs, at counter 2, so Undo has to return to the start of the second run and
  // not to the opened file.
  const UndoState atGo = CaptureUndoState(state);
  Run(5);
  const UndoState atEnd = CaptureUndoState(state);
  ASSERT_FALSE(SameUndoState(atGo, atEnd));
  const auto files = Files();

  Action("Undo1")->trigger();
  ExpectState(atGo);
  EXPECT_EQ(state.TimeCounter, 2);
  EXPECT_EQ(Child<QLineEdit>("EditDT")->text(), "0.002");
  Action("Redo1")->trigger();
  ExpectState(atEnd);
  EXPECT_EQ(state.TimeCounter, 7);

  // Two runs, two undos; the first undo of all gives the configuration as opened.
  Action("Undo1")->trigger();
  // With the Undo above, the counter goes from 7 to 2 and then to 0.
  Action("Undo1")->trigger();
  EXPECT_EQ(state.TimeCounter, 0);
  EXPECT_EQ(state.Table.X[1], 0);
  EXPECT_FALSE(Action("Undo1")->isEnabled());
  Action("Undo1")->trigger();  // nothing left: nothing happens
  EXPECT_EQ(state.TimeCounter, 0);
  EXPECT_EQ(Files(), files);
  EXPECT_TRUE(prompts.Errors.isEmpty());
}

TEST_F(UndoTest, UndoBringsBackDtAndTheWorkingCopiesSoTheNextRunRepeats) {
  StartMoving();
  Run(3);
  const UndoState first = CaptureUndoState(state);
  Action("Undo1")->trigger();
  // The edit falls between Undo and Redo. After the Redo and Undo that follow, Dt must be the
  // 0.002 captured when Go was pressed, in the model and in the box; three more steps must then
  // end in exactly the same state as the first run.
  EditDt("0.01");  // changed after Go: Undo brings the run's Dt back
  EXPECT_EQ(state.Dt, 0.01L);
  Action("Redo1")->trigger();
  Action("Undo1")->trigger();
  EXPECT_EQ(state.Dt, 0.002L);
  EXPECT_EQ(Child<QLineEdit>("EditDT")->text(), "0.002");
  Run(3);
  EXPECT_TRUE(SameUndoState(CaptureUndoState(state), first));
}

TEST_F(UndoTest, VelocityResetEditingDialogAndFigureCommandsAreUndone) {
  StartMoving();
  const UndoState opened = CaptureUndoState(state);

  // The velocity reset; its save was cancelled.
  Child<QToolButton>("Null00")->click();
  EXPECT_EQ(state.Table.Ux[1], 0);
  Action("Undo1")->trigger();
  ExpectState(opened);
  // The velocity is held in Ux and again in NextUx. Both must return to slot 1's starting value of
  // 1, or the next run would not repeat.
  EXPECT_EQ(state.Table.NextUx[1], 1);

  // The editing dialog's OK.
  form->SetEditDialogRunner([&] {
    // Stands in for the user's edits in the dialog. Returning true reports an accepted dialog, and
    // the changes made here become one undoable command.
    PutParticle(state, 5, 3, 0, 0);
    state.Dt = 0.25L;
    return true;
  });
  Action("New1")->trigger();
  EXPECT_TRUE(state.IsPresent(5));
  Action("Undo1")->trigger();
  ExpectState(opened);
  EXPECT_FALSE(state.IsPresent(5));
  Action("Redo1")->trigger();
  EXPECT_TRUE(state.IsPresent(5));
  EXPECT_EQ(state.Dt, 0.25L);
  // Returns to the opened state first, so that the Spiral command below is undone to the same
  // capture.
  Action("Undo1")->trigger();

  // Spiral, then Taons.
  Action("Spiral1")->trigger();
  EXPECT_TRUE(state.DisplayMode);
  Action("Undo1")->trigger();
  ExpectState(opened);
  EXPECT_FALSE(state.DisplayMode);
  EXPECT_TRUE(Child<QPushButton>("Go")->isEnabled());
  EXPECT_TRUE(Child<QToolButton>("Null00")->isEnabled());
  Action("Redo1")->trigger();
  EXPECT_TRUE(state.DisplayMode);
  EXPECT_FALSE(Child<QPushButton>("Go")->isEnabled());
  // Pushing Spiral dropped the undone dialog command from the stack, so the command on top after
  // the Redo is Spiral.
  EXPECT_EQ(form->UndoStack().undoText(), "Spiral");
}

TEST_F(UndoTest, NothingChangedIsNothingToUndo) {
  StartMoving();
  form->SetEditDialogRunner([] { return false; });
  Action("New1")->trigger();
  Action("Davez1")->trigger();  // reloads the same file: the same state
  // The stack's count includes undone commands, so 0 means that nothing was recorded, not merely
  // that nothing is left to undo.
  EXPECT_EQ(form->UndoStack().count(), 0);
  EXPECT_FALSE(Action("Undo1")->isEnabled());
}

TEST_F(UndoTest, OpenStartsAFreshHistoryAndARunAcrossAnOpenIsNotUndoable) {
  StartMoving();
  Run(2);
  prompts.OpenAnswers = {QString::fromStdString(config_)};
  Action("Open1")->trigger();
  // The history of the two-step run is gone: its states belong to the configuration that was open
  // before.
  EXPECT_EQ(form->UndoStack().count(), 0);
  EXPECT_FALSE(Action("Undo1")->isEnabled());

  prompts.OpenAnswers = {QString::fromStdString(config_)};
  auto* go = Child<QPushButton>("Go");
  form->SetAfterStepObserver([&] {
    // Queued, so that Open runs from the event loop while the run is still in progress. The state
    // captured at Go then no longer belongs to the open configuration, and the end of the run must
    // not record a command.
    if (state.TimeCounter == 2) QTimer::singleShot(0, Action("Open1"), &QAction::trigger);
    if (state.TimeCounter == 4) QTimer::singleShot(0, go, &QPushButton::click);
  });
  go->click();
  EXPECT_TRUE(state.Stopped);
  EXPECT_EQ(form->UndoStack().count(), 0);
}

TEST_F(UndoTest, UndoAndRedoWaitForTheRunToEnd) {
  StartMoving();
  Run(1);
  bool checked = false;
  form->SetAfterStepObserver([&] {
    if (state.TimeCounter != 3) return;
    checked = true;
    EXPECT_FALSE(Action("Undo1")->isEnabled());
    EXPECT_FALSE(Action("RevertToSaved1")->isEnabled());
    // Triggering a disabled action does nothing, so the run goes on undisturbed and stops at 3.
    Action("Undo1")->trigger();
    QTimer::singleShot(0, Child<QPushButton>("Go"), &QPushButton::click);
  });
  Child<QPushButton>("Go")->click();
  EXPECT_TRUE(checked);
  EXPECT_EQ(state.TimeCounter, 3);
  // One command from Run(1) and one from this run; the attempted Undo neither removed nor added
  // any.
  EXPECT_EQ(form->UndoStack().count(), 2);
}

TEST_F(UndoTest, CtrlZInTheCommentaryUndoesTheTypingNotTheRun) {
  StartMoving();
  Run(2);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  auto* memo = Child<QPlainTextEdit>("Comment");
  memo->setFocus(Qt::TabFocusReason);
  // The typed letters must land at the end of the text, since the checks look at how it ends.
  memo->moveCursor(QTextCursor::End);
  QTest::keyClicks(memo, "xyz");
  ASSERT_TRUE(memo->toPlainText().endsWith("xyz"));
  QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(memo->toPlainText().endsWith("xyz"));
  // The memo had the focus and used the key for its own undo, so the two steps of the run are
  // still there. The same key on the Go button below takes the counter back to 0.
  EXPECT_EQ(state.TimeCounter, 2);

  // Elsewhere in the window Ctrl+Z is the window's Undo.
  Child<QPushButton>("Go")->setFocus(Qt::TabFocusReason);
  QTest::keyClick(Child<QPushButton>("Go"), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(state.TimeCounter, 0);
}

TEST_F(UndoTest, RevertToSavedReloadsTheFileWithoutTheStartFileAndIsUndone) {
  StartMoving();
  Run(4);
  const UndoState ran = CaptureUndoState(state);
  // The start file names another file by now: Revert leaves it so.
  WriteStart(File("other.orbz"));
  // Taken after the start file was rewritten, so the later comparison also proves that Revert did
  // not put the configuration's name back into it.
  const auto files = Files();
  Action("RevertToSaved1")->trigger();
  EXPECT_TRUE(prompts.Errors.isEmpty());
  EXPECT_EQ(state.TimeCounter, 0);
  EXPECT_EQ(state.Table.X[1], 0);
  EXPECT_EQ(state.Table.NextUx[1], 1);
  EXPECT_EQ(Child<QLabel>("LTime")->text(), "0");
  EXPECT_EQ(Listing().CellText(1, 6), "0");
  EXPECT_EQ(Files(), files);

  Action("Undo1")->trigger();
  ExpectState(ran);

  // A file that is gone is reported, and nothing changes.
  std::filesystem::remove(config_);
  // The Undo above restored the state after four steps. The failed Revert must leave exactly that
  // state and report one error.
  Action("RevertToSaved1")->trigger();
  EXPECT_EQ(prompts.Errors, QStringList{"File not found: " + QString::fromStdString(config_)});
  ExpectState(ran);
}

}  // namespace
}  // namespace orbenza::testing
