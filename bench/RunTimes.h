#pragma once
// What the benchmark programs share: the console report with, beside it, the
// median time per iteration of every benchmark over its reported runs, and the
// loop that steps the engine once per iteration.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "dynamics/StepEngine.h"

namespace orbenza::bench {

// The console report, keeping the seconds per iteration of every reported run:
// each repetition, or the framework's median where only the aggregates are
// reported. The framework's trial runs, which it does not report, never count.
class RunTimesReporter : public benchmark::ConsoleReporter {
 public:
  RunTimesReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override;

  // The median seconds per iteration of each benchmark that ran, by the name
  // it was registered with.
  std::map<std::string, double> Medians() const;

 private:
  std::map<std::string, std::vector<double>> seconds_;
  std::map<std::string, double> medians_;
};

// Steps `state` once per iteration and counts steps_per_second.
void StepEachIteration(benchmark::State& bench, StepEngine& engine, SimulationState& state,
                       const StepSettings& settings);

// Steps of a benchmark per second, 0 when it did not run.
double StepsPerSecond(const std::map<std::string, double>& medians, const std::string& name);

}  // namespace orbenza::bench
