// Leaving the dialog with OK or Cancel, and Save As.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "EditDialogFixture.h"
#include "state/ConfigFile.h"

namespace orbenza::testing {
namespace {

class Confirm : public EditDialogFixture {
 protected:
  // The base class must run first: it sets up the state and the dialog that the slots below belong
  // to.
  void SetUp() override {
    EditDialogFixture::SetUp();
    // Slot 1 present, its copies in line; slot 2 absent with stale copies.
    PlaceSlot(1, 1, 2, 3, 0.5L, 0, 0);
    LineUpCopies(1);
    state.Table.X[2] = 9;
  }
  // Of the velocities only Ux is copied, the one component the tests compare; PlaceSlot gives slot
  // 1 zero for the other two.
  void LineUpCopies(int slot) {
    ParticleTable& t = state.Table;
    t.DrawX[slot] = t.NextX[slot] = t.X[slot];
    t.DrawY[slot] = t.NextY[slot] = t.Y[slot];
    t.DrawZ[slot] = t.NextZ[slot] = t.Z[slot];
    t.NextUx[slot] = t.Ux[slot];
  }
  // Stores new values for slot 1 with "&Yes".
  void MoveSlotOne() {
    // Only the table changes here. The Draw and Next copies keep 1 and 0.5 until OK goes through,
    // which is how the tests tell a stored value from a confirmed one.
    ClickCell(1, 1);
    Type("EditX", "4");
    Type("EditV", "-1");
    ClickButton("Submit");
    ASSERT_EQ(state.Table.X[1], 4);
  }
  bool Accepted() const { return !dialog->isVisible() && dialog->result() == QDialog::Accepted; }
  QStringList ConfigurationFiles() const {
    return QDir(folder.path()).entryList({"*.orbz"}, QDir::Files);
  }
};

TEST_F(Confirm, OkTakesOverCommaDtWritesTheFileAndMakesItCurrent) {
  // Makes the comma the decimal separator, so "0,005" must be read as 0.005. It has to be in force
  // before the boxes are filled and read.
  const LocaleGuard comma(QLocale(QLocale::German, QLocale::Germany));
  const QString name = PathOf("ring.orbz");
  prompts.SaveAnswers = {name};
  ShowDialog();
  MoveSlotOne();
  Type("EditDT", "0,005");
  Type("EditAnn", "0,5");
  Child<QCheckBox>("YesAnn")->setChecked(true);
  ClickButton("OKBtn");

  EXPECT_TRUE(Accepted());
  EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join('|').toStdString();
  EXPECT_EQ(state.Dt, 0.005L);
  EXPECT_EQ(state.AnnDistance, 0.5L);
  EXPECT_EQ(state.AnnEnabled, 1);
  const SimulationState file = ReadBack(name);
  EXPECT_EQ(file.Dt, 0.005L);
  EXPECT_EQ(file.AnnDistance, 0.5L);
  EXPECT_EQ(file.AnnEnabled, 1);
  EXPECT_EQ(file.Table.X[1], 4);
  EXPECT_EQ(QFileInfo(name).size(), 6688);
  EXPECT_EQ(state.CurrentFileName, name.toStdString());
  EXPECT_EQ(state.StartEntry, name.toStdString());
  EXPECT_EQ(StartFileText(), name);
  // The copies of present slots follow; absent slots keep theirs.
  EXPECT_EQ(state.Table.DrawX[1], 4);
  EXPECT_EQ(state.Table.NextX[1], 4);
  EXPECT_EQ(state.Table.NextUx[1], -1);
  // Slot 2 has X 9 but is absent, so its copy stays 0; copying every slot without asking whether
  // it is present would give 9.
  EXPECT_EQ(state.Table.DrawX[2], 0);
}

// With no answer prepared the prompt counts as cancelled. The dialog still ends as accepted, but
// Dt stays 0.001 despite the typed 0.5, and DrawX stays 1 although X is already 4.
TEST_F(Confirm, OkWithTheFileDialogCancelledWritesNothingAndStillCloses) {
  ShowDialog();
  MoveSlotOne();
  Type("EditDT", "0.5");
  ClickButton("OKBtn");

  EXPECT_TRUE(Accepted());
  EXPECT_EQ(prompts.SaveCalls, 1);
  EXPECT_TRUE(ConfigurationFiles().isEmpty());
  // Empty, not "<missing>": the start file made by SetUp is still there and nothing was written to
  // it.
  EXPECT_EQ(StartFileText(), "");
  EXPECT_EQ(state.Dt, 0.001L);
  EXPECT_EQ(state.CurrentFileName, "ThetraSpiral");
  EXPECT_EQ(state.Table.DrawX[1], 1);
}

// Save As shares with OK the taking over of the boxes and the writing of the file. It leaves alone
// the current name, the start file and the copies, and keeps the dialog open.
TEST_F(Confirm, SaveAsWritesACopyAndCancelKeepsTheCurrentFile) {
  const QString name = PathOf("copy.orbz");
  prompts.SaveAnswers = {name};
  ShowDialog();
  MoveSlotOne();
  Type("EditDT", "0.25");
  ClickButton("Saveas");

  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(ReadBack(name).Dt, 0.25L);
  EXPECT_EQ(ReadBack(name).Table.X[1], 4);
  EXPECT_EQ(state.Dt, 0.25L);
  EXPECT_EQ(state.CurrentFileName, "ThetraSpiral");
  // Once the file dialog has gone the dialog shows the current name again.
  EXPECT_EQ(Text("EditFileName"), "ThetraSpiral");

  ClickButton("CancelBtn");
  // Rejected is also the result of a dialog that was never closed, so it is the visibility that
  // shows Cancel closed it.
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_EQ(ConfigurationFiles(), QStringList("copy.orbz"));
  EXPECT_EQ(StartFileText(), "");
  EXPECT_EQ(state.StartEntry, "");
  EXPECT_EQ(state.Table.DrawX[1], 1);
}

TEST_F(Confirm, SaveAsWithYesAnnClearWritesAnnihilationOff) {
  // Set before the dialog is shown, because the check box takes its state from here; the assertion
  // below makes sure the test really starts from a ticked box.
  state.AnnEnabled = 1;
  const QString name = PathOf("off.orbz");
  prompts.SaveAnswers = {name};
  ShowDialog();
  ASSERT_TRUE(Child<QCheckBox>("YesAnn")->isChecked());
  Child<QCheckBox>("YesAnn")->setChecked(false);
  ClickButton("Saveas");

  EXPECT_EQ(state.AnnEnabled, 0);
  EXPECT_EQ(ReadBack(name).AnnEnabled, 0);
}

TEST_F(Confirm, AnExistingFileIsReplacedWithoutAQuestion) {
  const QString name = PathOf("old.orbz");
  {
    QFile old(name);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Longer than the 6688 bytes of a configuration, so writing over it without truncating would
    // leave 312 old bytes and the size check would fail.
    old.write(QByteArray(7000, 'x'));
  }
  prompts.SaveAnswers = {name};
  ShowDialog();
  ClickButton("OKBtn");

  EXPECT_TRUE(prompts.Questions.isEmpty());
  EXPECT_EQ(QFileInfo(name).size(), 6688);
  EXPECT_EQ(ReadBack(name).Table.X[1], 1);
}

// "&Yes" stores into the table at once and Cancel does not take that back; it only leaves the
// copies as SetUp lined them up.
TEST_F(Confirm, YesThenCancelKeepsTheNewValuesAndTheOldCopies) {
  ShowDialog();
  MoveSlotOne();
  ClickButton("CancelBtn");

  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_EQ(state.Table.X[1], 4);
  EXPECT_EQ(state.Table.Ux[1], -1);
  EXPECT_EQ(state.Table.DrawX[1], 1);
  EXPECT_EQ(state.Table.NextX[1], 1);
  EXPECT_EQ(state.Table.NextUx[1], 0.5L);
}

TEST_F(Confirm, TheSaveDialogStartsFromTheNameChosenLast) {
  // The first call starts from "" and gives a.orbz; the second starts there and is cancelled, so
  // the third still starts from a.orbz and gives b.orbz. The fourth, after the dialog is reopened,
  // starts from b.orbz.
  prompts.SaveAnswers = {PathOf("a.orbz"), QString(), PathOf("b.orbz")};  // the second cancelled
  ShowDialog();
  ClickButton("Saveas");
  ClickButton("Saveas");
  ClickButton("OKBtn");
  ShowDialog();
  ClickButton("Saveas");
  EXPECT_EQ(prompts.SaveInitialNames,
            QStringList({"", PathOf("a.orbz"), PathOf("a.orbz"), PathOf("b.orbz")}));
}

// OK works in the order Dt, annihilation distance, configuration file, start file, and then the
// copies. Each case fails at one of the first four, and the expected values show which earlier
// steps stay done.
struct OkFailure {
  const char* Name;
  const char* Dt;
  const char* Ann;
  const char* Target;     // the name chosen, in the test's folder
  bool StartFileBlocked;  // the start file cannot be written
  const char* Message;    // the error shown contains this
  Extended ExpectedDt;
  bool ConfigurationWritten;
  bool CurrentNameChanged;
};

void PrintTo(const OkFailure& c, std::ostream* out) { *out << c.Name; }

class OkFailures : public Confirm, public ::testing::WithParamInterface<OkFailure> {};

TEST_P(OkFailures, StopAtTheFailingStepAndCloseAllTheSame) {
  const OkFailure& c = GetParam();
  const QString name = PathOf(c.Target);
  if (c.StartFileBlocked) {
    // An ordinary file stands where the start file's folder should be, so nothing can be created
    // below it.
    QFile blocker(PathOf("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    state.StartFilePath = PathOf("blocker/Start.-oz-").toStdString();
  }
  prompts.SaveAnswers = {name};
  ShowDialog();
  MoveSlotOne();
  Type("EditDT", c.Dt);
  Type("EditAnn", c.Ann);
  ClickButton("OKBtn");

  EXPECT_TRUE(Accepted());
  ASSERT_EQ(prompts.Errors.size(), 1);
  EXPECT_TRUE(prompts.Errors[0].contains(c.Message)) << prompts.Errors[0].toStdString();
  EXPECT_EQ(state.Dt, c.ExpectedDt);
  // 0.01 fits every case: BadDt stops before the typed 0.5 is taken, "-" is refused, and the other
  // two type 0.01 itself.
  EXPECT_EQ(state.AnnDistance, 0.01L);
  EXPECT_EQ(QFileInfo::exists(name), c.ConfigurationWritten);
  EXPECT_EQ(state.CurrentFileName, c.CurrentNameChanged ? name.toStdString() : "ThetraSpiral");
  // Follows the current name even when the start file cannot be written: the entry in memory
  // changes although the one on disk does not.
  EXPECT_EQ(state.StartEntry, c.CurrentNameChanged ? name.toStdString() : "");
  // The copies are not brought in line after a failure, even when the configuration itself was
  // written.
  EXPECT_EQ(state.Table.DrawX[1], 1);
  EXPECT_EQ(state.Table.NextX[1], 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OkFailures,
    ::testing::Values(OkFailure{"BadDt", "1-", "0.5", "a.orbz", false,
                                "'1-' is not a valid floating point value", 0.001L, false, false},
                      OkFailure{"BadAnnAfterGoodDt", "0.5", "-", "a.orbz", false,
                                "'-' is not a valid floating point value", 0.5L, false, false},
                      OkFailure{"FolderMissing", "0.5", "0.01", "missing/a.orbz", false, "a.orbz",
                                0.5L, false, false},
                      OkFailure{"StartFileUnwritable", "0.5", "0.01", "a.orbz", true, "Start.-oz-",
                                0.5L, true, true}),
    [](const ::testing::TestParamInfo<OkFailure>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace orbenza::testing
