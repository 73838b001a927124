/*
 * Keeps benchmark timings in seconds beside the console report and supplies the loop that steps an
 * engine. ReportRuns sorts timings into single repetitions and framework medians, which Medians
 * merges once the benchmarks have run. StepsPerSecond inverts an entry of such a map.
 */
#include "RunTimes.h"

#include <algorithm>

namespace orbenza::bench {

void RunTimesReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    if (run.error_occurred || run.iterations == 0) continue;
    // The adjusted time is in the run's own unit: 250 microseconds divided by 1e6 gives 0.00025
    // seconds.
    const double seconds =
        run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    if (run.run_type == Run::RT_Iteration)
      seconds_[run.run_name.function_name].push_back(seconds);
    else if (run.aggregate_name == "median")
      medians_[run.run_name.function_name] = seconds;
  }
  ConsoleReporter::ReportRuns(runs);
}

std::map<std::string, double> RunTimesReporter::Medians() const {
  // The framework's median of the repetitions where it reports one, else ours.
  std::map<std::string, double> medians = medians_;
  for (auto [name, values] : seconds_) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // An existing framework median is kept. Otherwise sorted values 1, 2, 4, 9 give (2 + 4) / 2 =
    // 3.
    medians.try_emplace(name, n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
  }
  return medians;
}

void StepEachIteration(benchmark::State& bench, StepEngine& engine, SimulationState& state,
                       const StepSettings& settings) {
  std::int32_t count = 0;
  for (auto _ : bench) {
    engine.Step(state, settings, count);
    benchmark::DoNotOptimize(state.Table.Ux[1]);
  }
  bench.counters["steps_per_second"] =
      benchmark::Counter(static_cast<double>(bench.iterations()), benchmark::Counter::kIsRate);
}

double StepsPerSecond(const std::map<std::string, double>& medians, const std::string& name) {
  const auto found = medians.find(name);
  return found == medians.end() || found->second <= 0 ? 0 : 1 / found->second;
}

}  // namespace orbenza::bench
