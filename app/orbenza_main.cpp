// Orbenza: the main window, then the editing dialog, then the About box; runs
// until the main window closes.

#include <signal.h>

#include <QApplication>

#include "state/SimulationState.h"
#include "ui/AboutBox.h"
#include "ui/EditDlg.h"
#include "ui/MainForm.h"
#include "ui/QtPrompts.h"

int main(int argc, char* argv[]) {
  // A file size limit makes a write fail with a message instead of ending the program.
  signal(SIGXFSZ, SIG_IGN);
  QApplication app(argc, argv);
  QApplication::setApplicationName("Orbenza");
  QApplication::setApplicationDisplayName("Orbenza");

  orbenza::SimulationState state;
  orbenza::QtPrompts prompts;
  orbenza::MainForm mainForm(state, prompts);
  // Created once and kept: closing it only hides it.
  orbenza::TEditDlg editDlg(
      state, prompts, [&mainForm] { return mainForm.TaonMode(); }, &mainForm);
  mainForm.SetEditDialogRunner([&editDlg] { return editDlg.exec() == QDialog::Accepted; });
  orbenza::TAboutBox aboutBox(QString::fromStdString(state.StartFilePath), &mainForm);
  mainForm.SetAboutBox(&aboutBox);

  mainForm.show();
  return app.exec();
}
