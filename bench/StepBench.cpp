// Steps per second of the literal evaluation and of the production engine on
// the same configurations of 60 present slots, and the ratios of the two.
//
//   tools/setup.sh bench [--benchmark_repetitions=3]

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dynamics/Step.h"
#include "support/LiteralReference.h"

namespace orbenza {
namespace {

// 60 slots on a slightly jittered lattice of spacing 1.1 (no pair closer than
// about 0.9), taon mode, Dt 0: every step does the same work and nothing moves.
SimulationState Configuration(bool sharedParameters) {
  SimulationState state;
  state.SlotCount = kSlotCount;
  state.Dt = 0;
  ParticleTable& t = state.Table;
  for (int i = 1; i <= kSlotCount; ++i) {
    const int n = i - 1;
    const Extended jitter = static_cast<Extended>((n * 37) % 11) / 100;
    t.Present[i] = 1;
    t.X[i] = t.NextX[i] = 1.1L * (n % 4) + jitter;
    t.Y[i] = t.NextY[i] = 1.1L * ((n / 4) % 4) - jitter;
    t.Z[i] = t.NextZ[i] = 1.1L * (n / 16) + jitter / 2;
    const Extended v = static_cast<Extended>(n % 7) / 10 - 0.3L;
    t.Ux[i] = t.NextUx[i] = v;
    t.Uy[i] = t.NextUy[i] = -v;
    t.Uz[i] = t.NextUz[i] = v / 2;
    if (sharedParameters) {
      t.A[i] = 1, t.B[i] = 1, t.C[i] = 5, t.D[i] = 10, t.F[i] = 15;
    } else {
      const Extended u = static_cast<Extended>(n) / kSlotCount;
      t.A[i] = 0.8L + 0.4L * u;
      t.B[i] = 0.8L + 0.7L * u;
      t.C[i] = 4 + 2 * u;
      t.D[i] = 9 + 2 * u;
      t.F[i] = 14 + 2 * u;
    }
  }
  return state;
}

StepSettings Settings(FormulaKind formula) {
  StepSettings s;
  s.Formula.Formula = formula;
  s.Formula.TaonMode = true;
  return s;
}

const char* FormulaName(FormulaKind f) {
  return f == FormulaKind::E ? "E" : f == FormulaKind::PE ? "PE" : "PES";
}

void Literal(benchmark::State& bench, FormulaKind formula, bool shared) {
  SimulationState state = Configuration(shared);
  const StepSettings settings = Settings(formula);
  std::int32_t count = 0;
  for (auto _ : bench) {
    reference::Step(state, settings, count);
    benchmark::DoNotOptimize(state.Table.Ux[1]);
  }
  bench.counters["steps_per_second"] =
      benchmark::Counter(static_cast<double>(bench.iterations()), benchmark::Counter::kIsRate);
}

void Production(benchmark::State& bench, FormulaKind formula, bool shared, int threads) {
  SimulationState state = Configuration(shared);
  const StepSettings settings = Settings(formula);
  StepEngine engine(threads);
  std::int32_t count = 0;
  for (auto _ : bench) {
    engine.Step(state, settings, count);
    benchmark::DoNotOptimize(state.Table.Ux[1]);
  }
  bench.counters["steps_per_second"] =
      benchmark::Counter(static_cast<double>(bench.iterations()), benchmark::Counter::kIsRate);
  bench.counters["threads"] = engine.Threads();
}

// Remembers each benchmark's time per step to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        seconds_[name] = run.GetAdjustedRealTime();
        medians_[name] = true;
      } else if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !medians_[name]) {
        seconds_[name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    std::printf("\nProduction / literal (steps per second):\n");
    for (const auto& [name, time] : seconds_) {
      if (name.rfind("Production/", 0) != 0) continue;
      // Production/<formula>/<params>/threads:<n>/real_time
      //   -> Literal/<formula>/<params>/real_time
      const std::string rest = name.substr(std::string("Production/").size());
      const std::string run = rest.substr(0, rest.rfind("/real_time"));
      const std::string key = "Literal/" + run.substr(0, run.rfind('/')) + "/real_time";
      const auto literal = seconds_.find(key);
      if (literal == seconds_.end()) continue;
      std::printf("  %-36s %8.2fx\n", run.c_str(), literal->second / time);
    }
  }

 private:
  std::map<std::string, double> seconds_;  // time per step; the median when repeated
  std::map<std::string, bool> medians_;
};

void Register() {
  const int defaultThreads = StepEngine(0).Threads();
  for (FormulaKind f : {FormulaKind::E, FormulaKind::PE, FormulaKind::PES}) {
    for (bool shared : {false, true}) {
      const std::string base =
          std::string(FormulaName(f)) + (shared ? "/shared_params" : "/differing_params");
      benchmark::RegisterBenchmark(("Literal/" + base).c_str(), Literal, f, shared)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
      std::vector<int> counts = {1, 2};
      if (defaultThreads > 2) counts.push_back(defaultThreads);
      for (int threads : counts) {
        benchmark::RegisterBenchmark(
            ("Production/" + base + "/threads:" + std::to_string(threads)).c_str(), Production, f,
            shared, threads)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
      }
    }
  }
}

}  // namespace
}  // namespace orbenza

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  orbenza::Register();
  orbenza::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
