#pragma once
// Steps per second of the main window's run (Go pressed, stopped by a queued
// click) and of the step engine alone on the same configuration and thread
// count, and the ratio window / engine.

#include <benchmark/benchmark.h>

#include <QStringList>
#include <map>
#include <string>
#include <vector>

#include "state/SimulationState.h"
#include "ui/MainForm.h"
#include "ui/Prompts.h"

namespace orbenza::bench {

// The benchmarks' lattice of 60 present slots (bench/Lattice.h) with differing
// parameters, and a Dt so small that nothing faults however long the benchmark
// runs, while every step still changes the listed digits.
SimulationState WindowConfiguration();

// Prompts that show nothing: every message is kept, every question answered No.
class QuietPrompts : public Prompts {
 public:
  std::optional<QString> OpenFileName(QWidget*) override { return std::nullopt; }
  std::optional<QString> SaveFileName(QWidget*, const QString&) override { return std::nullopt; }
  void ShowError(QWidget*, const QString& message) override { Messages << message; }
  void ShowInformation(QWidget*, const QString& message) override { Messages << message; }
  bool AskYesNo(QWidget*, const QString& message) override {
    Messages << message;
    return false;
  }
  void OpenHelpFile(const QString&) override {}
  std::optional<int> AskInteger(QWidget*, const QString&, const QString&, int, int,
                                int) override {
    return std::nullopt;
  }

  QStringList Messages;
};

// The console report, and beside it the seconds per step of every reported
// run (each repetition, or the median of the repetitions when only the
// aggregates are reported).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override;
  // Steps per second of each benchmark (median of its repetitions) and the
  // ratio of each window run to the engine alone, as a small table.
  std::string Ratios() const;

 private:
  std::map<std::string, std::vector<double>> secondsPerStep_;
  std::map<std::string, double> medians_;
};

// Registers the engine alone and the window's run with "Show Listing" ticked
// and clear. `form` must show the configuration in the particle view; this
// selects PES with all groups on and taon mode on it. `state` is the form's.
void RegisterWindowBenchmarks(MainForm& form, SimulationState& state, const QuietPrompts& prompts);

}  // namespace orbenza::bench
