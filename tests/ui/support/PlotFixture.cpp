/*
 * Drives the main window through its named controls, as a user would: a configuration goes to disk
 * and is opened through the start file, radio buttons are checked, actions triggered and Go
 * clicked. The lookups go through the form, so the window has to be created first, as OpenSquare
 * does. RunCli needs no window; it runs a separate process and returns its output.
 */
#include "support/PlotFixture.h"

#include <QAction>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace orbenza::testing {

void PlotFixture::OpenSquare(bool differing) {
  const std::string config = File("square.orbz");
  WriteConfig(config, [differing](SimulationState& s) {
    const Extended corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int slot = 1; slot <= 4; ++slot) {
      PutParticle(s, slot, corners[slot - 1][0], corners[slot - 1][1], 0);
      s.Table.C[slot] = 5;
      s.Table.D[slot] = 10;
      s.Table.F[slot] = 15;
    }
    if (differing) s.Table.B[4] = 1.5L;
  });
  WriteStart(config);
  // Cleared before the window exists, so that what it shows comes from the file.
  state = SimulationState();
  Create();
}

void PlotFixture::Choose(const char* formula, const char* mode) {
  Child<QRadioButton>(formula)->setChecked(true);
  Child<QRadioButton>(mode)->setChecked(true);
}

LawWindow* PlotFixture::OpenLaw() {
  Action("InteractionLaw1")->trigger();
  return form->findChild<LawWindow*>("LawWindow");
}

DiagnosticsWindow* PlotFixture::OpenDiagnostics() {
  Action("Diagnostics1")->trigger();
  return form->findChild<DiagnosticsWindow*>("DiagnosticsWindow");
}

std::string PlotFixture::RunCli(const QStringList& arguments) {
#ifdef ORBENZA_CLI_PATH
  QProcess cli;
  cli.start(QStringLiteral(ORBENZA_CLI_PATH), arguments);
  EXPECT_TRUE(cli.waitForFinished(60000)) << arguments.join(' ').toStdString();
  EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
  return cli.readAllStandardOutput().toStdString();
#else
  ADD_FAILURE() << "built without orbenza-cli: " << arguments.join(' ').toStdString();
  return std::string();
#endif
}

void PlotFixture::RunSteps(int steps) {
  auto* go = Child<QPushButton>("Go");
  bool queued = false;
  const std::int64_t step = static_cast<std::int64_t>(state.TimeCounter) + steps;
  form->SetAfterStepObserver([&] {
    if (!queued && state.TimeCounter >= step) {
      queued = true;
      // The second click stops the run. It is posted to arrive from the event loop and not inside
      // the observer, and just once, since another click could start a new run.
      QTimer::singleShot(0, go, &QPushButton::click);
    }
  });
  go->click();
  // The observer refers to locals of this call, so it must not outlive them.
  form->SetAfterStepObserver({});
}

}  // namespace orbenza::testing
