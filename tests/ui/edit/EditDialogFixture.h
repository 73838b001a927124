#pragma once
// A fresh state, scripted prompts and an editing dialog on screen, with the
// configuration folder in a temporary directory of its own.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLocale>
#include <QTableView>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "state/SimulationState.h"
#include "ui/EditDlg.h"
#include "ui/MainForm.h"
#include "ui/SlotGridModel.h"
#include "ui/support/FakePrompts.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* out) {
  *out << '{' << list.join(QStringLiteral("|")).toStdString() << '}';
}

namespace orbenza::testing {

// Sets the default locale for the life of the guard.
class LocaleGuard {
 public:
  explicit LocaleGuard(const QLocale& locale) { QLocale::setDefault(locale); }
  ~LocaleGuard() { QLocale::setDefault(previous_); }

 private:
  QLocale previous_;
};

// The state that the configuration file `path` holds.
SimulationState ReadBack(const QString& path);

// File > New of `form`, with `inDialog` run once `dialog` is up; the dialog
// is cancelled afterwards if it is still open, so that a step that failed
// does not leave the test waiting in it.
void NewWith(MainForm& form, TEditDlg& dialog, const std::function<void()>& inDialog);

// The program as its entry point starts it: the main window over `state`
// with `startPath` as its start file, then the editing dialog over it, which
// File > New runs in its own event loop; the window is shown.
void StartProgram(SimulationState& state, Prompts& prompts, const std::string& startPath,
                  std::unique_ptr<MainForm>& form, std::unique_ptr<TEditDlg>& dialog);

// Another program's window comes to the front of `dialog` and goes again.
void SwitchAwayAndBack(QWidget& dialog);

// The main window and an editing dialog over one state, with scripted prompts
// and a folder of their own.
struct WindowAndDialog {
  // The dialog goes first, then the window.
  void Close() {
    dialog.reset();
    form.reset();
  }

  QTemporaryDir folder;
  SimulationState state;
  FakePrompts prompts;
  std::unique_ptr<MainForm> form;
  std::unique_ptr<TEditDlg> dialog;
};

class EditDialogFixture : public ::testing::Test {
 public:
  // Lets the dialog handle what its handlers left queued (the refresh after a prompt).
  static void Settle();

 protected:
  void SetUp() override;
  void TearDown() override;

  // Puts a particle into `slot` at the position and velocity given.
  void PlaceSlot(int slot, Extended x, Extended y, Extended z, Extended ux = 0, Extended uy = 0,
                 Extended uz = 0);
  // Opens the dialog as File > New does, without its own event loop.
  void ShowDialog();

  template <typename Widget>
  Widget* Child(const QString& name) const {
    Widget* widget = dialog->findChild<Widget*>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
  }
  QLineEdit* Box(const QString& name) const { return Child<QLineEdit>(name); }
  QString Text(const QString& boxName) const { return Box(boxName)->text(); }
  QTableView* Grid() const { return Child<QTableView>(QStringLiteral("DavezTable")); }
  QString Cell(int row, int column) const { return dialog->GridModel().CellText(row, column); }
  void ClickButton(const QString& name) const;
  void ClickCell(int row, int column) const;
  void DoubleClickCell(int row, int column) const;
  // Replaces a box's text as the user would: select all, then type.
  void Type(const QString& boxName, const QString& text) const;
  QString PathOf(const QString& fileName) const { return folder.filePath(fileName); }
  QString StartFileText() const;

  QTemporaryDir folder;
  QByteArray oldConfigHome;
  SimulationState state;
  FakePrompts prompts;
  bool taonMode = true;
  std::unique_ptr<TEditDlg> dialog;
};

}  // namespace orbenza::testing
