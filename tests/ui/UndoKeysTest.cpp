// The undo keys wherever the focus is, and when Revert to Saved can be chosen.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "state/ConfigFile.h"
#include "support/FormFixture.h"
#include "ui/support/RealFileDialogs.h"

namespace orbenza::testing {
namespace {

struct RedoKey {
  const char* Name;
  Qt::KeyboardModifiers Modifiers;
  Qt::Key Key;
};

// The generated test names carry only an index, /0 or /1, so this text is what tells a reader of a
// failure which key was pressed.
void PrintTo(const RedoKey& key, std::ostream* out) { *out << key.Name; }

const RedoKey kRedoKeys[] = {
    {"CtrlY", Qt::ControlModifier, Qt::Key_Y},
    {"CtrlShiftZ", Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z},
};

class UndoKeysTest : public FormFixture {
 protected:
  // The window is built on `real`, a member of this class, and C++ destroys that before the base
  // class's `form`. Dropping the window here keeps it from outliving its prompts.
  void TearDown() override { form.reset(); }

  // The window on screen with a moving configuration, `run` steps done by Go.
  void StartAndRun(int run) {
    // The particle starts at the origin with velocity 1 along x, so every step moves it and an
    // undo shows as X[1] back at 0.
    config_ = File("moving.orbz");
    WriteConfig(config_, [](SimulationState& s) { PutParticle(s, 1, 0, 0, 0, 1, 0, 0); });
    WriteStart(config_);
    form = std::make_unique<MainForm>(state, real, StartPath());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    auto* go = Child<QPushButton>("Go");
    // The stopping click is queued, not made inside the observer, so the step in progress finishes
    // first. With `run` 3, the step that brings the counter to 3 posts the click, and the run ends
    // before a fourth.
    form->SetAfterStepObserver([this, go, run] {
      if (state.TimeCounter == run) QTimer::singleShot(0, go, &QPushButton::click);
    });
    // This returns only when the run has ended, since the queued click is handled inside it; only
    // then may the observer be taken off.
    go->click();
    form->SetAfterStepObserver(nullptr);
    ASSERT_EQ(state.TimeCounter, run);
  }
  static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // The key goes to whatever has the focus. focusWidget() is null while no window of the program
    // is active, so tests wait for activation before pressing.
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  }

  RealFileDialogPrompts real;
  std::string config_;
};

class RedoKeys : public UndoKeysTest, public ::testing::WithParamInterface<RedoKey> {};

TEST_P(RedoKeys, FromTheFileNameBoxUndoAndRedoTheRun) {
  StartAndRun(3);
  auto* fileName = Child<QLineEdit>("FName");
  // Where the focus is at start-up.
  ASSERT_EQ(QApplication::focusWidget(), fileName);
  // Nothing has been typed in the box, so the key reaches the undo of the run, which takes back
  // all three steps at once: the counter goes from 3 to 0.
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(state.TimeCounter, 0);
  EXPECT_EQ(state.Table.X[1], 0);
  Press(GetParam().Key, GetParam().Modifiers);
  EXPECT_EQ(state.TimeCounter, 3);
  EXPECT_EQ(fileName->text(), QString::fromStdString(config_));
}

TEST_P(RedoKeys, InTheFileNameBoxBeingEditedTakeBackAndBringBackTheTyping) {
  StartAndRun(3);
  auto* fileName = Child<QLineEdit>("FName");
  fileName->setFocus(Qt::MouseFocusReason);
  // Puts the cursor behind the text with nothing selected, so that the typing adds to the name and
  // does not replace it.
  fileName->end(false);
  QTest::keyClicks(fileName, "xy");
  const QString typed = fileName->text();
  Press(Qt::Key_Z, Qt::ControlModifier);
  // The box takes back both typed characters as one undo step. The counter, still 3 at the end,
  // shows that neither key touched the run.
  EXPECT_EQ(fileName->text(), typed.chopped(2));
  Press(GetParam().Key, GetParam().Modifiers);
  EXPECT_EQ(fileName->text(), typed);
  EXPECT_EQ(state.TimeCounter, 3);
}

INSTANTIATE_TEST_SUITE_P(UndoKeys, RedoKeys, ::testing::ValuesIn(kRedoKeys));

TEST_F(UndoKeysTest, AfterACancelledSaveDialogCtrlZUndoesAndCtrlSSavesWhatIsShown) {
  StartAndRun(2);
  ASSERT_EQ(QApplication::focusWidget(), Child<QLineEdit>("FName"));
  {
    // The answer has to be in place before the trigger, which returns only after the dialog has
    // been answered; the null name means Cancel.
    const FileDialogAnswer cancel{QString()};
    Action("Saveas1")->trigger();
    ASSERT_TRUE(cancel.Answered());
  }
  // The window system gives the window back the keys; they go where the focus was.
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  ASSERT_EQ(QApplication::focusWidget(), Child<QLineEdit>("FName"));
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(state.TimeCounter, 0);
  Press(Qt::Key_S, Qt::ControlModifier);
  SimulationState saved;
  saved.SlotCount = 60;
  ReadConfiguration(saved, config_);
  LoadSnapshot(saved);
  EXPECT_EQ(saved.Table.X[1], 0);
  EXPECT_EQ(saved.Table.Ux[1], 1);
  EXPECT_TRUE(real.Errors.isEmpty()) << real.Errors.join('|').toStdString();
}

struct RevertCase {
  const char* Name;
  const char* StartEntry;  // nullptr: no start file; otherwise a file name of the folder
  bool FileThere;          // the start entry's file exists
  bool Enabled;
};

void PrintTo(const RevertCase& c, std::ostream* out) { *out << c.Name; }

const RevertCase kRevertCases[] = {
    {"NoStartFile", nullptr, false, false},
    {"EmptyStartEntry", "", false, false},
    {"StartEntryMissing", "gone.orbz", false, false},
    {"StartEntryLoaded", "there.orbz", true, true},
};

class RevertToSaved : public FormFixture, public ::testing::WithParamInterface<RevertCase> {};

TEST_P(RevertToSaved, IsOfferedOnlyWhileAConfigurationIsLoaded) {
  const RevertCase& c = GetParam();
  std::string entry;
  if (c.StartEntry) {
    // A null StartEntry writes no start file at all, "" writes one with an empty entry, and
    // gone.orbz writes a path whose file is not there.
    entry = *c.StartEntry ? File(c.StartEntry) : "";
    if (c.FileThere) WriteConfig(entry, [](SimulationState& s) { PutParticle(s, 1, 1, 0, 0); });
    WriteStart(entry);
  }
  Create();
  EXPECT_EQ(Action("RevertToSaved1")->isEnabled(), c.Enabled);
  // Triggered in the disabled cases as well: whether or not Revert is offered, no error may
  // appear.
  Action("RevertToSaved1")->trigger();
  EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join('|').toStdString();

  // A configuration read or written makes it the file that Revert reads.
  const std::string other = File("other.orbz");
  WriteConfig(other, [](SimulationState& s) { PutParticle(s, 2, 2, 0, 0); });
  prompts.OpenAnswers = {QString::fromStdString(other)};
  Action("Open1")->trigger();
  EXPECT_TRUE(Action("RevertToSaved1")->isEnabled());
  // Taons without a start entry builds the figure, which no file holds.
  WriteStart("");
  Action("Davez1")->trigger();
  EXPECT_FALSE(Action("RevertToSaved1")->isEnabled());
  prompts.SaveAnswers = {QString::fromStdString(File("saved.orbz"))};
  Action("Saveas1")->trigger();
  EXPECT_TRUE(Action("RevertToSaved1")->isEnabled());
  EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(UndoKeys, RevertToSaved, ::testing::ValuesIn(kRevertCases));

}  // namespace
}  // namespace orbenza::testing
