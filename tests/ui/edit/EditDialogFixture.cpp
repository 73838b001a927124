/*
 * Drives the editing dialog in tests with simulated mouse and key events and reads back what it
 * leaves in the state and on disk. The fixture points the configuration home at a temporary folder
 * before it asks for the start file's path, so the start file lands there, and builds the dialog
 * last on the prepared state. The clicking helpers let pending events run before they return, so a
 * test can check results at once. The free functions serve tests that need the main window and the
 * dialog wired together.
 */
#include "EditDialogFixture.h"

#include <QApplication>
#include <QFile>
#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "state/ConfigFile.h"
#include "state/StartFile.h"
#include "support/Particles.h"

namespace orbenza::testing {

SimulationState ReadBack(const QString& path) {
  SimulationState read;
  // The slot count has to be set before reading, and the table is filled for checking only once
  // LoadSnapshot has run.
  read.SlotCount = 60;
  ReadConfiguration(read, path.toStdString());
  LoadSnapshot(read);
  return read;
}

void NewWith(MainForm& form, TEditDlg& dialog, const std::function<void()>& inDialog) {
  bool ran = false;
  // Queued before the trigger because New1 blocks while the dialog is open; the timer fires inside
  // the dialog's own event loop. A dialog that `inDialog` leaves open is rejected, or the trigger
  // would not return.
  QTimer::singleShot(0, &dialog, [&] {
    EditDialogFixture::Settle();
    inDialog();
    ran = true;
    if (dialog.isVisible()) dialog.reject();
  });
  form.findChild<QAction*>("New1")->trigger();
  EXPECT_TRUE(ran);
  EditDialogFixture::Settle();
}

void StartProgram(SimulationState& state, Prompts& prompts, const std::string& startPath,
                  std::unique_ptr<MainForm>& form, std::unique_ptr<TEditDlg>& dialog) {
  form = std::make_unique<MainForm>(state, prompts, startPath);
  // The window and the dialog reach each other through raw pointers held in the two lambdas, so
  // both must stay alive while either is in use.
  MainForm* window = form.get();
  dialog = std::make_unique<TEditDlg>(
      state, prompts, [window] { return window->TaonMode(); }, window);
  TEditDlg* editDlg = dialog.get();
  form->SetEditDialogRunner([editDlg] { return editDlg->exec() == QDialog::Accepted; });
  form->show();
}

void SwitchAwayAndBack(QWidget& dialog) {
  QWidget other;
  other.setGeometry(dialog.geometry().translated(dialog.width() + 10, 0));
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  other.hide();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

void EditDialogFixture::SetUp() {
  ASSERT_TRUE(folder.isValid());
  oldConfigHome = qgetenv("XDG_CONFIG_HOME");
  // Must come before DefaultStartFilePath() below, so that the path is worked out from the
  // temporary folder.
  qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
  // The state as start-up leaves it without a start file.
  state.SlotCount = 60;
  state.Stopped = true;
  state.DisplayMode = true;
  state.Dt = 0.001L;
  state.AnnDistance = 0.01L;
  state.CurrentFileName = "ThetraSpiral";
  state.StartFilePath = DefaultStartFilePath();
  CreateStartFile(state);
  dialog = std::make_unique<TEditDlg>(state, prompts, [this] { return taonMode; });
}

void EditDialogFixture::TearDown() {
  dialog.reset();
  // A null value means the variable was not set, so it is removed; one that was set but empty is
  // put back as empty.
  if (oldConfigHome.isNull())
    qunsetenv("XDG_CONFIG_HOME");
  else
    qputenv("XDG_CONFIG_HOME", oldConfigHome);
}

void EditDialogFixture::PlaceSlot(int slot, Extended x, Extended y, Extended z, Extended ux,
                                  Extended uy, Extended uz) {
  PlaceParticle(state, slot, x, y, z, ux, uy, uz);
}

void EditDialogFixture::ShowDialog() {
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  Settle();
}

void EditDialogFixture::ClickButton(const QString& name) const {
  QPushButton* button = Child<QPushButton>(name);
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  Settle();
}

void EditDialogFixture::ClickCell(int row, int column) const {
  QTableView* grid = Grid();
  const QModelIndex index = grid->model()->index(row, column);
  // A cell outside the visible part has a rectangle outside the viewport, where the click would
  // miss it, so it is scrolled into view first.
  grid->scrollTo(index);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
  Settle();
}

void EditDialogFixture::DoubleClickCell(int row, int column) const {
  QTableView* grid = Grid();
  const QModelIndex index = grid->model()->index(row, column);
  grid->scrollTo(index);
  const QPoint centre = grid->visualRect(index).center();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
  Settle();
}

void EditDialogFixture::Type(const QString& boxName, const QString& text) const {
  QLineEdit* box = Box(boxName);
  ASSERT_NE(box, nullptr);
  // With everything selected the first key replaces the old text; otherwise the new text would be
  // added to it.
  box->selectAll();
  QTest::keyClicks(box, text);
}

void EditDialogFixture::Settle() {
  // Handling one event may post others, which a further round picks up. Timers with a real delay
  // are not waited for.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

QString EditDialogFixture::StartFileText() const {
  QFile file(QString::fromStdString(state.StartFilePath));
  // Tells an absent start file apart from an empty one, which gives "".
  if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
  return QString::fromUtf8(file.readAll());
}

}  // namespace orbenza::testing
