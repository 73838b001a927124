// File > New end to end: the main window opens the editing dialog as the
// program wires it, and reacts to how the dialog was left.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "EditDialogFixture.h"
#include "state/ConfigFile.h"
#include "state/StartFile.h"
#include "ui/MainForm.h"
#include "ui/SlotGridModel.h"

namespace orbenza::testing {
namespace {

// Runs the whole program over one shared state, with the configuration folder redirected to a
// temporary one. Start() has to come first, since the window and the dialog are null until it
// builds them. A test then acts inside the function it passes to New(), which runs while the
// dialog is up, and afterwards checks what came of it in the state, the files and the main window.
class NewCommand : public ::testing::Test, protected WindowAndDialog {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    oldConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
  }
  void TearDown() override {
    // The window and the dialog go while the state they work on and the redirected folder are
    // still in place.
    Close();
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing, so an unset variable is removed again instead of being left empty.
    if (oldConfigHome.isNull())
      qunsetenv("XDG_CONFIG_HOME");
    else
      qputenv("XDG_CONFIG_HOME", oldConfigHome);
  }
  QString PathOf(const QString& name) const { return folder.filePath(name); }
  std::string StartPath() const { return PathOf("Start.-oz-").toStdString(); }

  // Starts the program as its entry point does: main window, then the dialog.
  void Start() {
    StartProgram(state, prompts, StartPath(), form, dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  // File > New, with `inDialog` run once the dialog is up.
  void New(const std::function<void()>& inDialog) { NewWith(*form, *dialog, inDialog); }
  template <typename Widget>
  Widget* DialogChild(const char* name) const {
    return dialog->findChild<Widget*>(QString::fromLatin1(name));
  }
  template <typename Widget>
  Widget* FormChild(const char* name) const {
    return form->findChild<Widget*>(QString::fromLatin1(name));
  }
  void TypeInto(const char* box, const QString& text) const {
    QLineEdit* edit = DialogChild<QLineEdit>(box);
    ASSERT_NE(edit, nullptr) << box;
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  void Click(const char* button) const {
    QPushButton* b = DialogChild<QPushButton>(button);
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  void SelectRow(int row) const {
    QTableView* grid = DialogChild<QTableView>("DavezTable");
    const QModelIndex index = grid->model()->index(row, 1);
    // The row has to be inside the viewport before its rectangle is taken, or the click would land
    // outside the visible area.
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
  }
  QString StartFileText() const {
    QFile file(QString::fromStdString(StartPath()));
    // The marker keeps a file that is absent apart from one that is there but empty, which some
    // tests expect.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : "<missing>";
  }
  QString Listing(int row, int column) const {
    return FormChild<QTableView>("DavezTable")
        ->model()
        ->data(FormChild<QTableView>("DavezTable")->model()->index(row, column))
        .toString();
  }

  QByteArray oldConfigHome;
};

TEST_F(NewCommand, OkWithCommaDtNamesTheFileInTheStartFileAndTheWindow) {
  // Set before the program starts, so that the widgets are built, typed into and read under the
  // comma.
  const LocaleGuard comma(QLocale(QLocale::German, QLocale::Germany));
  Start();  // no start file: the spiral, Go disabled
  ASSERT_TRUE(state.DisplayMode);
  const QString name = PathOf("built.orbz");
  prompts.SaveAnswers = {name};
  // Submit stores slot 1 only; OK takes over the dt typed after it and asks for the file name,
  // which the scripted answer gives.
  New([&] {
    SelectRow(1);
    DialogChild<QCheckBox>("VazTrue")->setChecked(true);
    TypeInto("EditX", "0,5");
    Click("Submit");
    TypeInto("EditDT", "0,005");
    Click("OKBtn");
  });

  EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join('|').toStdString();
  // A second state, so that the checks see what reached the file and not what the running program
  // holds.
  SimulationState file;
  file.SlotCount = 60;
  ReadConfiguration(file, name.toStdString());
  LoadSnapshot(file);
  // The comparison is exact: where long double is wider than double, a 0.005 that had passed
  // through a double would fail here, while 0.5 is the same in both.
  EXPECT_EQ(file.Dt, 0.005L);
  EXPECT_EQ(file.Table.X[1], 0.5L);
  EXPECT_EQ(state.CurrentFileName, name.toStdString());
  EXPECT_EQ(StartFileText(), name);
  EXPECT_EQ(FormChild<QLineEdit>("FName")->text(), name);
  EXPECT_EQ(FormChild<QLineEdit>("EditDT")->text(), "0,005");
  EXPECT_FALSE(state.DisplayMode);
  EXPECT_TRUE(FormChild<QPushButton>("Go")->isEnabled());
  EXPECT_EQ(Listing(1, 6), "0,5");
}

TEST_F(NewCommand, OkWithTheFileDialogCancelledStillShowsTheParticles) {
  Start();
  New([&] { Click("OKBtn"); });

  EXPECT_EQ(prompts.SaveCalls, 1);
  // Empty, not "<missing>": the start file exists but names no configuration.
  EXPECT_EQ(StartFileText(), "");
  EXPECT_EQ(QDir(folder.path()).entryList({"*.orbz"}, QDir::Files), QStringList());
  EXPECT_FALSE(state.DisplayMode);
  EXPECT_TRUE(FormChild<QPushButton>("Go")->isEnabled());
}

TEST_F(NewCommand, CancelLeavesTheWindowAsItWas) {
  Start();
  New([&] { Click("CancelBtn"); });
  // Still the mode that Start() left, in which Go is disabled; OK would have ended it even without
  // a file name.
  EXPECT_TRUE(state.DisplayMode);
  EXPECT_FALSE(FormChild<QPushButton>("Go")->isEnabled());
}

TEST_F(NewCommand, YesThenCancelListsTheNewPositionAndDrawsTheOldOne) {
  // A configuration with slot 1 at the origin, loaded at start-up.
  const QString name = PathOf("one.orbz");
  {
    // This state ends with the block, so the program can learn of slot 1 only through the two
    // files.
    SimulationState config;
    config.SlotCount = 60;
    config.Table.Present[1] = 1;
    WriteConfiguration(config, name.toStdString());
    config.CurrentFileName = name.toStdString();
    config.StartFilePath = StartPath();
    WriteStartFile(config);
  }
  Start();
  ASSERT_FALSE(state.DisplayMode);
  New([&] {
    SelectRow(1);
    TypeInto("EditX", "1");
    Click("Submit");
    Click("CancelBtn");
  });
  // Draws again from the state as it is now, so that the pixels read below are not left from
  // before the dialog.
  form->FormPaint();

  EXPECT_EQ(Listing(1, 6), "1");
  // Submit wrote X = 1 into the table, but Cancel does not carry it into the drawn copy, which
  // keeps 0.
  EXPECT_EQ(state.Table.DrawX[1], 0);
  // Slot 1 is drawn at the origin, not 60 pixels to its right.
  const QImage& picture = form->Picture();
  const int x = state.View.CentreX;
  const int y = state.View.CentreY;
  EXPECT_NE(picture.pixelColor(x, y), QColor(0, 0, 0));
  EXPECT_EQ(picture.pixelColor(x + 60, y), QColor(0, 0, 0));
}

TEST_F(NewCommand, TheDialogsGridFollowsTheWindowsMode) {
  Start();
  FormChild<QRadioButton>("Gravoscope")->setChecked(true);
  QString corner;
  // Read while the dialog is up. The same dialog is opened twice, so it has to pick up the mode at
  // each opening and not just when it is built.
  New([&] { corner = dialog->GridModel().CellText(0, 0); });
  EXPECT_EQ(corner, "Gravons");
  FormChild<QRadioButton>("Taoscope")->setChecked(true);
  New([&] { corner = dialog->GridModel().CellText(0, 0); });
  EXPECT_EQ(corner, "Taons");
}

}  // namespace
}  // namespace orbenza::testing
