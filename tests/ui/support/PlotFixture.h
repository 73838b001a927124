#pragma once
// The main window with a configuration on show, and its two plot windows
// reached through their View commands.

#include <QAbstractButton>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

#include "support/FormFixture.h"
#include "ui/DiagnosticsWindow.h"
#include "ui/LawWindow.h"

namespace orbenza::testing {

class PlotFixture : public FormFixture {
 protected:
  // Four particles with the default parameters of the examples (A 1, B 1,
  // C 5, D 10, F 15) on a square of side 1 at rest, slot 4 with other
  // parameters when `differing`; opened through the start file by a new
  // main window on a fresh state.
  void OpenSquare(bool differing = false);
  // The main window's formula and mode controls.
  void Choose(const char* formula, const char* mode);

  LawWindow* OpenLaw();
  DiagnosticsWindow* OpenDiagnostics();
  // Presses Go and stops the run once it has made at least `steps` steps.
  void RunSteps(int steps);

  // The steps the diagnostics window has recorded, once every step handed
  // over is in the record.
  static std::vector<std::int64_t> RecordedSteps(DiagnosticsWindow& window) {
    window.Flush();
    std::vector<std::int64_t> steps;
    for (const auto& [step, row] : window.Rows().Rows()) steps.push_back(step);
    return steps;
  }
  // from, from + 1, ..., to.
  static std::vector<std::int64_t> Steps(std::int64_t from, std::int64_t to) {
    std::vector<std::int64_t> steps;
    for (std::int64_t step = from; step <= to; ++step) steps.push_back(step);
    return steps;
  }

  // What orbenza-cli writes on standard output for `arguments`; a failure
  // to run it or an exit code other than 0 fails the test.
  static std::string RunCli(const QStringList& arguments);

  // The named child of a plot window.
  template <class T>
  static T* In(QWidget* window, const char* name) {
    T* child = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
};

}  // namespace orbenza::testing
