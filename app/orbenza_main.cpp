// Orbenza: the main window, then the editing dialog, then the About box; runs
// until the main window closes. One optional argument, a configuration file, is
// opened at start-up as File > Open opens it; --version alone prints the version;
// anything else prints the usage and ends with exit code 1.

#include <signal.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "state/SimulationState.h"
#include "ui/AboutBox.h"
#include "ui/EditDlg.h"
#include "ui/EditDlgLink.h"
#include "ui/MainForm.h"
#include "ui/QtPrompts.h"

namespace {

constexpr char kUsage[] =
    "Usage: orbenza [FILE.orbz]\n"
    "Opens FILE.orbz as File > Open does and names it in the start file;\n"
    "without an argument, opens what the start file names.\n"
    "orbenza --version prints the version.\n";

// A file name: not empty and not an option.
bool IsFileArgument(const char* argument) { return argument[0] != '\0' && argument[0] != '-'; }

}  // namespace

int main(int argc, char* argv[]) {
  // A file size limit makes a write fail with a message instead of ending the program.
  signal(SIGXFSZ, SIG_IGN);
  // Checked before Qt sees the arguments, so a bad call opens no window.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("orbenza %s\n", ORBENZA_VERSION);
    return 0;
  }
  if (argc > 2 || (argc == 2 && !IsFileArgument(argv[1]))) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  // The start file keeps a full name, valid from any working folder.
  const QString openAtStart =
      argc == 2 ? QDir::cleanPath(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath())
                : QString();

  QApplication app(argc, argv);
  QApplication::setApplicationName("Orbenza");

  orbenza::SimulationState state;
  orbenza::QtPrompts prompts;
  orbenza::MainForm mainForm(state, prompts);
  // Created once and kept: closing it only hides it.
  orbenza::TEditDlg editDlg(
      state, prompts, [&mainForm] { return mainForm.TaonMode(); }, &mainForm);
  orbenza::LinkEditDialog(mainForm, editDlg);
  orbenza::TAboutBox aboutBox(QString::fromStdString(state.StartFilePath), &mainForm);
  mainForm.SetAboutBox(&aboutBox);
  if (!openAtStart.isEmpty()) mainForm.OpenFile(openAtStart);

  mainForm.show();
  // Test hook: close the window once the event loop has started.
  if (qEnvironmentVariableIsSet("ORBENZA_CLOSE_AFTER_START"))
    QTimer::singleShot(0, &mainForm, &QWidget::close);
  return app.exec();
}
