// File menu, velocity reset and the commentary prompt.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <filesystem>
#include <string>

#include "state/CommentFile.h"
#include "state/ConfigFile.h"
#include "support/FormFixture.h"

namespace orbenza::testing {
namespace {

// Drives the main form through its menu actions and controls and compares the live state, the
// widgets and the bytes on disk. Dialogs and questions take their answers from queues in prompts,
// which a test fills before it triggers the action. Two names have to be kept apart:
// state.CurrentFileName, which Save writes to, and the entry in the start file, from which a
// repaint takes the name back. The tests check that both move on together when a command succeeds,
// and that a failed Open moves neither.
class FileCommandsTest : public FormFixture {
 protected:
  // Starts in the particle view with `first` loaded (velocity 2 in slot 1).
  void StartWith(const std::string& first) {
    WriteConfig(first, [](SimulationState& s) {
      s.Dt = 0.002L;
      PutParticle(s, 1, 1, 2, 3, 2, 0, 0);
    });
    // The start file must name the configuration before Create runs. A test that calls Create
    // alone begins in the structure view, with DisplayMode true and the name ThetraSpiral.
    WriteStart(first);
    Create();
    ASSERT_FALSE(state.DisplayMode);
  }
};

TEST_F(FileCommandsTest, OpenLoadsTheFileAndNamesItInTheStartFile) {
  const std::string other = File("other.orbz");
  WriteConfig(other, [](SimulationState& s) {
    s.Dt = 0.25L;
    s.AnnDistance = 0.5L;
    s.AnnEnabled = 1;
    PutParticle(s, 3, -2.5L, 0, 0);
  });
  Create();
  // A counter other than 0, so that the 0 expected below can only come from the Open.
  state.TimeCounter = 17;
  prompts.OpenAnswers.push_back(QString::fromStdString(other));
  Action("Open1")->trigger();

  EXPECT_TRUE(prompts.Errors.isEmpty());
  EXPECT_FALSE(state.DisplayMode);
  EXPECT_TRUE(Child<QPushButton>("Go")->isEnabled());
  EXPECT_EQ(state.CurrentFileName, other);
  EXPECT_EQ(ReadBytes(StartPath()), other);
  EXPECT_EQ(state.TimeCounter, 0);
  EXPECT_EQ(Child<QLabel>("LTime")->text(), "0");
  EXPECT_EQ(state.Dt, 0.25L);
  EXPECT_EQ(state.AnnDistance, 0.5L);
  EXPECT_EQ(Child<QLineEdit>("EditDT")->text(), "0.25");
  EXPECT_EQ(Listing().CellText(0, 0), "=A= true");
  // Rows from 1 on stand for the slots of the same number and column 6 shows x here: slot 3 gives
  // -2.5, while slot 1, absent from the file, gives an empty cell.
  EXPECT_EQ(Listing().CellText(3, 6), "-2.5");
  EXPECT_EQ(Listing().CellText(1, 6), "");
}

TEST_F(FileCommandsTest, CancelledOpenChangesNothing) {
  Create();
  // No answer is queued, which the fake dialog treats as a cancel.
  Action("Open1")->trigger();
  EXPECT_EQ(prompts.OpenCalls, 1);
  EXPECT_TRUE(state.DisplayMode);
  EXPECT_FALSE(Child<QPushButton>("Go")->isEnabled());
  EXPECT_EQ(state.CurrentFileName, "ThetraSpiral");
}

// How an Open fails.
enum class OpenFault { Missing, Short, StartFileUnwritable };

struct FailedOpenCase {
  const char* Name;
  OpenFault Fault;
};

class FailedOpen : public FileCommandsTest, public ::testing::WithParamInterface<FailedOpenCase> {
 protected:
  // The file the user chooses, made to fail as the case says.
  std::string PrepareChosenFile() const {
    switch (GetParam().Fault) {
      case OpenFault::Missing:
        return File("missing.orbz");
      case OpenFault::Short:
        // Eight bytes, where a complete configuration has 6688, so the read fails.
        WriteBytes(File("short.orbz"), "not 6688");
        return File("short.orbz");
      case OpenFault::StartFileUnwritable:
        // The file reads, but the start file cannot name it.
        WriteConfig(File("other.orbz"), [](SimulationState& s) { PutParticle(s, 2, 7, 7, 7); });
        // A directory in place of the start file makes writing the name fail although the chosen
        // file reads well. The old file has to go first, because create_directory does not replace
        // a regular file, and StartWith must already have used it.
        std::filesystem::remove(StartPath());
        std::filesystem::create_directory(StartPath());
        return File("other.orbz");
    }
    // None of the three causes gets here; the line gives the path after the switch a value to
    // return.
    return {};
  }
};

// The table on the screen still comes from first.orbz after the failed Open, so the Save that
// follows has to land there. Had the name moved on to the chosen file, Save would overwrite that
// file with the particles of the first one.
TEST_P(FailedOpen, KeepsTheNameOfTheTableSoSaveLeavesTheFailedFileAlone) {
  const std::string first = File("first.orbz");
  StartWith(first);
  const std::string chosen = PrepareChosenFile();
  const std::string chosenBefore = ReadBytes(chosen);
  prompts.OpenAnswers.push_back(QString::fromStdString(chosen));
  Action("Open1")->trigger();

  ASSERT_EQ(prompts.Errors.size(), 1);
  EXPECT_EQ(state.Table.X[1], 1);
  // In the StartFileUnwritable case the chosen file does hold a particle in slot 2, so this shows
  // that even a readable table is not taken over when the start file cannot name it.
  EXPECT_FALSE(state.Table.Present[2]);
  EXPECT_FALSE(state.DisplayMode);
  EXPECT_EQ(state.CurrentFileName, first);
  EXPECT_EQ(state.StartEntry, first);
  EXPECT_EQ(Child<QLineEdit>("FName")->text(), QString::fromStdString(first));

  // 42 is in neither file, so reading it back below proves that Save wrote the live table.
  state.Table.X[1] = 42;
  Action("Save1")->trigger();
  // Still the one error of the Open: Save added none.
  EXPECT_EQ(prompts.Errors.size(), 1);
  EXPECT_EQ(ReadBytes(chosen), chosenBefore);
  SimulationState reread;
  reread.SlotCount = 60;
  ASSERT_NO_THROW(ReadConfiguration(reread, first));
  LoadSnapshot(reread);
  EXPECT_EQ(reread.Table.X[1], 42);

  // A wrong name left in the start file by the failed Open would surface at this paint. In the
  // StartFileUnwritable case there is only a directory to read, and the name must stay as it is.
  form->FormPaint();
  EXPECT_EQ(state.CurrentFileName, first);
  EXPECT_EQ(Child<QLineEdit>("FName")->text(), QString::fromStdString(first));
}

// The lambda names each instance after its case, so a failure is listed with the ending /Short
// rather than a bare index.
INSTANTIATE_TEST_SUITE_P(Causes, FailedOpen,
                         ::testing::Values(FailedOpenCase{"Missing", OpenFault::Missing},
                                           FailedOpenCase{"Short", OpenFault::Short},
                                           FailedOpenCase{"StartFileUnwritable",
                                                          OpenFault::StartFileUnwritable}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FileCommandsTest, PaintShowsTheNameItTakesFromTheStartFile) {
  const std::string first = File("first.orbz");
  StartWith(first);
  // A failed Save As has already taken the new name; the paint takes it back.
  const std::string unwritable = File("no-such-folder/x.orbz");
  prompts.SaveAnswers.push_back(QString::fromStdString(unwritable));
  Action("Saveas1")->trigger();
  ASSERT_EQ(prompts.Errors.size(), 1);
  EXPECT_EQ(Child<QLineEdit>("FName")->text(), QString::fromStdString(unwritable));

  form->FormPaint();
  EXPECT_EQ(state.CurrentFileName, first);
  EXPECT_EQ(Child<QLineEdit>("FName")->text(), QString::fromStdString(first));
}

TEST_F(FileCommandsTest, OpenWithoutCommentaryKeepsTheMemoAndYesWritesItThere) {
  const std::string other = File("other.orbz");
  WriteConfig(other, [](SimulationState& s) { PutParticle(s, 1, 0, 0, 0); });
  Create();
  prompts.OpenAnswers.push_back(QString::fromStdString(other));
  Action("Open1")->trigger();
  auto* memo = Child<QPlainTextEdit>("Comment");
  EXPECT_EQ(memo->toPlainText(), "No Comment");
  // The memo kept its text through the Open, so there is nothing to save yet.
  EXPECT_FALSE(form->CommentChanged());

  memo->setPlainText(QString::fromUtf8("Gr\u00fc\u00dfe\nzweite"));
  prompts.YesNoAnswers.push_back(true);
  LeaveControl(memo);
  ASSERT_EQ(prompts.Questions, QStringList{"The text was changed. Save now?"});
  // The commentary of other.orbz lies in other..txt. It is written as UTF-8, with CR LF after both
  // lines although the memo's text ends without a break. The expected literal is split before the
  // e because \x9f would otherwise take that letter as a further hex digit.
  EXPECT_EQ(ReadBytes(File("other..txt")),
            "Gr\xc3\xbc\xc3\x9f"
            "e\r\nzweite\r\n");
}

TEST_F(FileCommandsTest, SaveWritesTheOpenedNameAndLeavesTheStartFile) {
  const std::string first = File("first.orbz");
  StartWith(first);
  const std::string before = ReadBytes(StartPath());
  state.Table.X[1] = 42;
  Action("Save1")->trigger();
  EXPECT_TRUE(prompts.Errors.isEmpty());
  SimulationState reread;
  reread.SlotCount = 60;
  ASSERT_NO_THROW(ReadConfiguration(reread, first));
  LoadSnapshot(reread);
  EXPECT_EQ(reread.Table.X[1], 42);
  EXPECT_EQ(ReadBytes(StartPath()), before);
}

TEST_F(FileCommandsTest, SaveAsReplacesAnExistingFileWithoutAsking) {
  const std::string first = File("first.orbz");
  StartWith(first);
  const std::string target = File("target.orbz");
  WriteBytes(target, "old contents");
  prompts.SaveAnswers.push_back(QString::fromStdString(target));
  Action("Saveas1")->trigger();
  EXPECT_TRUE(prompts.Errors.isEmpty());
  EXPECT_TRUE(prompts.Questions.isEmpty());
  // The old text had 12 bytes; the full 6688 show that a whole configuration took its place.
  EXPECT_EQ(ReadBytes(target).size(), 6688u);
  EXPECT_EQ(state.CurrentFileName, target);
  EXPECT_EQ(Child<QLineEdit>("FName")->text(), QString::fromStdString(target));
  EXPECT_EQ(ReadBytes(StartPath()), target);
}

TEST_F(FileCommandsTest, StructureViewIgnoresSaveSaveAsAndVelocityReset) {
  Create();
  ASSERT_TRUE(state.DisplayMode);
  // This name has no folder, so a Save that went through would create the file in the working
  // directory, where the check below looks.
  const std::string cwdFile = state.CurrentFileName;
  Action("Save1")->trigger();
  Action("Saveas1")->trigger();
  Child<QToolButton>("Null00")->click();
  EXPECT_EQ(prompts.SaveCalls, 0);
  EXPECT_TRUE(prompts.Errors.isEmpty());
  EXPECT_FALSE(std::filesystem::exists(cwdFile));
  EXPECT_EQ(Child<QToolButton>("Null00")->text(), "0");
}

// With no answer queued the save dialog is cancelled. The reset still clears the velocities in
// memory, while the configuration and the start file keep their bytes.
TEST_F(FileCommandsTest, VelocityResetThenCancelZeroesAndWritesNothing) {
  const std::string first = File("first.orbz");
  StartWith(first);
  const std::string fileBefore = ReadBytes(first);
  const std::string startBefore = ReadBytes(StartPath());
  form->DavezTableDblClick();  // list velocities
  ASSERT_EQ(Listing().CellText(1, 6), "2");
  Child<QToolButton>("Null00")->click();
  EXPECT_EQ(prompts.SaveCalls, 1);
  EXPECT_EQ(Listing().CellText(1, 6), "0");
  EXPECT_EQ(state.Table.Ux[1], 0);
  // Checked beside Ux, so that a reset which clears only one of the two fails.
  EXPECT_EQ(state.Table.NextUx[1], 0);
  EXPECT_EQ(Child<QToolButton>("Null00")->text(), "Yes Null");
  EXPECT_EQ(Child<QToolButton>("Null00")->palette().color(QPalette::ButtonText), QColor(128, 0, 0));
  EXPECT_EQ(ReadBytes(first), fileBefore);
  EXPECT_EQ(ReadBytes(StartPath()), startBefore);
}

TEST_F(FileCommandsTest, VelocityResetWithAFileWritesItAndNamesIt) {
  StartWith(File("first.orbz"));
  const std::string target = File("still.orbz");
  prompts.SaveAnswers.push_back(QString::fromStdString(target));
  Child<QToolButton>("Null00")->click();
  EXPECT_TRUE(prompts.Errors.isEmpty());
  SimulationState reread;
  reread.SlotCount = 60;
  ASSERT_NO_THROW(ReadConfiguration(reread, target));
  LoadSnapshot(reread);
  EXPECT_EQ(reread.Table.Ux[1], 0);
  // The position from StartWith is still there: the reset touches velocities only.
  EXPECT_EQ(reread.Table.X[1], 1);
  EXPECT_EQ(ReadBytes(StartPath()), target);
}

TEST_F(FileCommandsTest, NewDoesNothingWithoutADialog) {
  Create();
  Action("New1")->trigger();
  EXPECT_TRUE(state.DisplayMode);
  EXPECT_FALSE(Child<QPushButton>("Go")->isEnabled());
}

TEST_F(FileCommandsTest, NewAfterOkShowsTheParticleView) {
  Create();
  state.TimeCounter = 9;
  int shown = 0;
  bool ok = false;
  // Stands in for the editing dialog. It reads ok by reference, so the same runner acts as Cancel
  // at first and as OK once the flag is set, and only then changes the state the form has to show.
  form->SetEditDialogRunner([&] {
    ++shown;
    if (ok) {
      state.Dt = 0.125L;
      PutParticle(state, 2, 0.5L, 0, 0);
      state.CurrentFileName = "edited.orbz";
    }
    return ok;
  });
  Action("New1")->trigger();
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(state.DisplayMode);
  // After Cancel the counter keeps its 9; only the OK below sets it to 0.
  EXPECT_EQ(state.TimeCounter, 9);

  ok = true;
  Action("New1")->trigger();
  EXPECT_EQ(shown, 2);
  EXPECT_FALSE(state.DisplayMode);
  EXPECT_TRUE(Child<QPushButton>("Go")->isEnabled());
  EXPECT_TRUE(Child<QToolButton>("Null00")->isEnabled());
  EXPECT_EQ(Child<QLineEdit>("FName")->text(), "edited.orbz");
  EXPECT_EQ(state.TimeCounter, 0);
  EXPECT_EQ(Child<QLabel>("LTime")->text(), "0");
  EXPECT_EQ(Child<QLineEdit>("EditDT")->text(), "0.125");
  EXPECT_EQ(Listing().CellText(2, 6), "0.5");
}

TEST_F(FileCommandsTest, CommentaryPromptIsAskedOncePerChange) {
  Create();
  auto* memo = Child<QPlainTextEdit>("Comment");
  LeaveControl(memo);
  EXPECT_TRUE(prompts.Questions.isEmpty());

  memo->setPlainText("typed");
  LeaveControl(memo);  // answered No
  EXPECT_EQ(prompts.Questions.size(), 1);
  // The No settled this change: leaving again with the same text asks nothing, so the count stays
  // at 1.
  LeaveControl(memo);
  EXPECT_EQ(prompts.Questions.size(), 1);
  EXPECT_FALSE(std::filesystem::exists(CommentFileName(state.CurrentFileName)));
}

TEST_F(FileCommandsTest, LoadedCommentaryAsksAtTheFirstLeaveEvenUntouched) {
  const std::string other = File("other.orbz");
  WriteConfig(other, [](SimulationState& s) { PutParticle(s, 1, 0, 0, 0); });
  WriteBytes(File("other..txt"), "No Comment\r\n");
  const std::string third = File("third.orbz");
  WriteConfig(third, [](SimulationState& s) { PutParticle(s, 1, 0, 0, 0); });
  // A lone byte e9 is not valid UTF-8, yet the form reads it as é, its Latin-1 meaning. Saving
  // writes the same letter as UTF-8, c3 a9, so the file changes although nobody typed.
  WriteBytes(File("third..txt"), "Caf\xe9\r\n");
  Create();

  // The same text as the memo's is no change.
  prompts.OpenAnswers.push_back(QString::fromStdString(other));
  Action("Open1")->trigger();
  EXPECT_FALSE(form->CommentChanged());

  prompts.OpenAnswers.push_back(QString::fromStdString(third));
  Action("Open1")->trigger();
  auto* memo = Child<QPlainTextEdit>("Comment");
  EXPECT_EQ(memo->toPlainText(), QString::fromUtf8("Caf\u00e9"));
  prompts.YesNoAnswers.push_back(true);
  LeaveControl(memo);
  // One question for both Opens: loading Café over No Comment counts as a change, loading the
  // identical text before it did not.
  EXPECT_EQ(prompts.Questions.size(), 1);
  EXPECT_EQ(ReadBytes(File("third..txt")), "Caf\xc3\xa9\r\n");
}

}  // namespace
}  // namespace orbenza::testing
