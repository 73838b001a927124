#pragma once
// Steps per second of the main window's run (Go pressed, stopped by a queued
// click) and of the step engine alone on the same configuration and thread
// count, and the ratio window / engine.

#include <benchmark/benchmark.h>

#include <QStringList>
#include <map>
#include <string>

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
  bool OpenHelpFile(const QString&) override { return false; }
  std::optional<int> AskInteger(QWidget*, const QString&, const QString&, int, int,
                                int) override {
    return std::nullopt;
  }

  QStringList Messages;
};

// Steps per second of each benchmark (median of its repetitions) and the
// ratio of each window run to the engine alone, or with the diagnostics window
// open to the same run with it closed, as a small table.
std::string Ratios(const std::map<std::string, double>& medians);

// Presses Go on `form` and counts the steps of the run as the benchmark's
// iterations, with "Show Listing" ticked or clear; stops the run once the
// framework has enough.
void WindowRun(benchmark::State& bench, MainForm& form, const QuietPrompts& prompts,
               bool showListing);

// Registers the window's run with the diagnostics window closed and open, on
// the 60 slots and on the first 4 (the others taken out for the run).
void RegisterDiagnosticsBenchmarks(MainForm& form, SimulationState& state,
                                   const QuietPrompts& prompts);

// Registers the window's run with "Show Listing" ticked at several sizes under
// E and PES, and the engine alone with one thread and its default on the same.
void RegisterSizeBenchmarks(MainForm& form, SimulationState& state, const QuietPrompts& prompts);
// The window's share of the engine in each of those cases, as a small table.
std::string SizeShares(const std::map<std::string, double>& medians);

// Registers the window's run on 4 slots under E and PES with the step count on
// "Time:" shown and hidden.
void RegisterStepCountBenchmarks(MainForm& form, SimulationState& state,
                                 const QuietPrompts& prompts);
// The shown run's rate as a share of the hidden one's, as a small table.
std::string StepCountShares(const std::map<std::string, double>& medians);

// Registers the window's run on 4 and 60 slots under E with the longest trails
// (full from the start) and with trails off.
void RegisterTrailsBenchmarks(MainForm& form, SimulationState& state, const QuietPrompts& prompts);
// The run with trails as a share of the run without, as a small table.
std::string TrailsShares(const std::map<std::string, double>& medians);

// Registers the engine alone and the window's run with "Show Listing" ticked
// and clear. `form` must show the configuration in the particle view; this
// selects PES with all groups on and taon mode on it. `state` is the form's.
void RegisterWindowBenchmarks(MainForm& form, SimulationState& state, const QuietPrompts& prompts);

}  // namespace orbenza::bench
