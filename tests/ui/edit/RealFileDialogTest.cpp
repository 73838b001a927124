// The editing dialog with the real file dialog, opened from File > New as the
// program wires it: the values typed into the dialog are the ones written,
// although the file dialog's own event loop runs while they wait.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "EditDialogFixture.h"
#include "state/ConfigFile.h"
#include "ui/support/RealFileDialogs.h"
#include "ui/EditDlg.h"
#include "ui/MainForm.h"

namespace orbenza::testing {
namespace {

class RealFileDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    oldConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
    // As the program starts: the main window, then the dialog over it.
    StartProgram(state, prompts, folder.filePath("Start.-oz-").toStdString(), form, dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  void TearDown() override {
    dialog.reset();
    form.reset();
    if (oldConfigHome.isNull())
      qunsetenv("XDG_CONFIG_HOME");
    else
      qputenv("XDG_CONFIG_HOME", oldConfigHome);
  }

  // File > New, with `inDialog` run once the dialog is up; the dialog is
  // cancelled afterwards if it is still open.
  void New(const std::function<void()>& inDialog) { NewWith(*form, *dialog, inDialog); }
  QLineEdit* Box(const char* name) const { return dialog->findChild<QLineEdit*>(name); }
  void TypeInto(const char* box, const QString& text) const {
    Box(box)->setFocus(Qt::MouseFocusReason);
    Box(box)->selectAll();
    QTest::keyClicks(Box(box), text);
  }
  // Clicks `button`; its handler runs the file dialog, which `answer` answers.
  void Click(const char* button) const {
    QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
    EditDialogFixture::Settle();
  }
  // Another program's window comes to the front and goes again.
  void SwitchAwayAndBack() const {
    testing::SwitchAwayAndBack(*dialog);
    EditDialogFixture::Settle();
  }

  QTemporaryDir folder;
  QByteArray oldConfigHome;
  SimulationState state;
  RealFileDialogPrompts prompts;
  std::unique_ptr<MainForm> form;
  std::unique_ptr<TEditDlg> dialog;
};

struct LeavingCase {
  const char* Name;
  const char* Button;
  bool Closes;  // OK closes the dialog and makes the file current; Save As does neither
};

void PrintTo(const LeavingCase& c, std::ostream* out) { *out << c.Name; }

class TypedGlobals : public RealFileDialog, public ::testing::WithParamInterface<LeavingCase> {};

TEST_P(TypedGlobals, AreWrittenThroughTheRealFileDialog) {
  const LeavingCase& c = GetParam();
  const QString name = folder.filePath("typed.orbz");
  bool closed = false;
  bool uncovered = false;
  QString shownName;
  QString shownDt;
  New([&] {
    TypeInto("EditDT", "0.777");
    TypeInto("EditAnn", "0.5");
    dialog->findChild<QCheckBox*>("YesAnn")->setChecked(true);
    const FileDialogAnswer answer(name);
    Click(c.Button);
    ASSERT_TRUE(answer.Answered());
    uncovered = answer.UncoveredWindows() > 0;
    closed = !dialog->isVisible();
    shownName = Box("EditFileName")->text();
    shownDt = Box("EditDT")->text();
  });
  // The file dialog stood over the editing dialog while its loop ran.
  EXPECT_TRUE(uncovered);
  EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join('|').toStdString();
  const SimulationState file = ReadBack(name);
  EXPECT_EQ(file.Dt, 0.777L);
  EXPECT_EQ(file.AnnDistance, 0.5L);
  EXPECT_EQ(file.AnnEnabled, 1);
  EXPECT_EQ(state.Dt, 0.777L);
  EXPECT_EQ(closed, c.Closes);
  if (c.Closes) {
    EXPECT_EQ(state.CurrentFileName, name.toStdString());
    EXPECT_EQ(form->findChild<QLineEdit*>("FName")->text(), name);
  } else {
    // The refresh ran once the handler had returned: the current name and the
    // value just taken over.
    EXPECT_EQ(state.CurrentFileName, "ThetraSpiral");
    EXPECT_EQ(shownName, "ThetraSpiral");
    EXPECT_EQ(shownDt, "0.777");
  }
}

INSTANTIATE_TEST_SUITE_P(RealFileDialog, TypedGlobals,
                         ::testing::Values(LeavingCase{"OK", "OKBtn", true},
                                           LeavingCase{"SaveAs", "Saveas", false}));

TEST_F(RealFileDialog, TypedValuesLastThroughSaveAsASwitchOfProgramAndOk) {
  const QString copy = folder.filePath("copy.orbz");
  const QString kept = folder.filePath("kept.orbz");
  New([&] {
    TypeInto("EditDT", "0.25");
    {
      const FileDialogAnswer answer(copy);
      Click("Saveas");
      ASSERT_TRUE(answer.Answered());
    }
    TypeInto("EditDT", "0.125");
    SwitchAwayAndBack();
    EXPECT_EQ(Box("EditDT")->text(), "0.125");
    const FileDialogAnswer answer(kept);
    Click("OKBtn");
    ASSERT_TRUE(answer.Answered());
  });
  EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join('|').toStdString();
  EXPECT_EQ(ReadBack(copy).Dt, 0.25L);
  EXPECT_EQ(ReadBack(kept).Dt, 0.125L);
  EXPECT_EQ(state.Dt, 0.125L);
  // The main window shows the dt that OK took over.
  EXPECT_EQ(form->findChild<QWidget*>("Pan")->findChild<QLineEdit*>("EditDT")->text(), "0.125");
}

}  // namespace
}  // namespace orbenza::testing
