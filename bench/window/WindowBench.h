#pragma once
// Steps per second of the main window's run (Go pressed, stopped by a queued
// click) and of the step engine alone on the same configuration and thread
// count, and the ratio window / engine.

#include <QStringList>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "state/SimulationState.h"
#include "ui/MainForm.h"
#include "ui/Prompts.h"

namespace orbenza::bench {

// 60 present slots with differing parameters on a jittered lattice of spacing
// 1.1 (no pair closer than about 0.9) with small velocities, and a Dt so small
// that nothing faults however long the benchmark runs, while every step still
// changes the listed digits.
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

  QStringList Messages;
};

// Seconds per step of every run of every benchmark. Of the runs of one
// benchmark those with the most iterations count (the framework's final
// measurement); with repetitions their median.
class RunTimes {
 public:
  void Record(const std::string& name, std::int64_t iterations, double secondsPerStep);
  // Steps per second of each benchmark and the ratio of each window run to the
  // engine alone, as a small table.
  std::string Report() const;

 private:
  struct Run {
    std::int64_t Iterations;
    double SecondsPerStep;
  };
  static double Median(const std::vector<Run>& runs);

  std::map<std::string, std::vector<Run>> runs_;
};

// Registers the engine alone and the window's run with "Show Listing" ticked
// and clear. `form` must show the configuration in the particle view; this
// selects PES with all groups on and taon mode on it. `state` is the form's.
void RegisterWindowBenchmarks(MainForm& form, SimulationState& state, const QuietPrompts& prompts,
                              RunTimes& times);

}  // namespace orbenza::bench
