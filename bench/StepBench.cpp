// Steps per second of the literal evaluation and of the production engine on
// the same configurations of 60 present slots, and the ratios of the two.
//
//   tools/setup.sh bench [--benchmark_repetitions=3]

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Lattice.h"
#include "dynamics/StepEngine.h"
#include "support/LiteralReference.h"

namespace orbenza {
namespace {

// The lattice (Lattice.h) with Dt 0, stepped in taon mode: every step does the
// same work and nothing moves.
SimulationState Configuration(bool sharedParameters) {
  SimulationState state;
  state.SlotCount = kSlotCount;
  state.Dt = 0;
  bench::FillLattice(state.Table, sharedParameters);
  return state;
}

StepSettings Settings(FormulaKind formula) {
  StepSettings s;
  s.Formula.Formula = formula;
  s.Formula.TaonMode = true;
  return s;
}

// Collects the time per step of every run and prints, when the program ends,
// the ratio production / literal of each case (on stderr, beside the
// benchmark's own context lines, so that stdout stays a clean report). Of the
// runs of one benchmark those with the most iterations count (the framework's
// final measurement); with repetitions their median.
class RatioTable {
 public:
  static RatioTable& Instance() {
    static RatioTable table;
    return table;
  }

  void Record(const std::string& name, std::int64_t iterations, double secondsPerStep) {
    runs_[name].push_back({iterations, secondsPerStep});
  }

  ~RatioTable() {
    if (runs_.empty()) return;
    std::fprintf(stderr, "\nProduction / literal (steps per second):\n");
    for (const auto& [name, runs] : runs_) {
      if (name.rfind("Production/", 0) != 0) continue;
      // Production/<formula>/<params>/threads:<n>  ->  Literal/<formula>/<params>
      const std::string rest = name.substr(std::string("Production/").size());
      const auto literal = runs_.find("Literal/" + rest.substr(0, rest.rfind('/')));
      if (literal == runs_.end()) continue;
      std::fprintf(stderr, "  %-36s %8.2fx\n", rest.c_str(),
                   Median(literal->second) / Median(runs));
    }
  }

 private:
  struct Run {
    std::int64_t iterations;
    double secondsPerStep;
  };

  static double Median(const std::vector<Run>& runs) {
    std::int64_t most = 0;
    for (const Run& r : runs) most = std::max(most, r.iterations);
    std::vector<double> times;
    for (const Run& r : runs)
      if (r.iterations == most) times.push_back(r.secondsPerStep);
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  }

  std::map<std::string, std::vector<Run>> runs_;
};

// Steps `step` for the benchmark's iterations and reports steps per second.
template <typename StepFn>
void Measure(benchmark::State& bench, const std::string& name, StepFn step) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : bench) step();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto iterations = static_cast<std::int64_t>(bench.iterations());
  if (iterations > 0) RatioTable::Instance().Record(name, iterations, seconds / iterations);
  bench.counters["steps_per_second"] =
      benchmark::Counter(static_cast<double>(iterations), benchmark::Counter::kIsRate);
}

void Literal(benchmark::State& bench, const std::string& name, FormulaKind formula, bool shared) {
  SimulationState state = Configuration(shared);
  const StepSettings settings = Settings(formula);
  std::int32_t count = 0;
  Measure(bench, name, [&] {
    reference::Step(state, settings, count);
    benchmark::DoNotOptimize(state.Table.Ux[1]);
  });
}

void Production(benchmark::State& bench, const std::string& name, FormulaKind formula, bool shared,
                int threads) {
  SimulationState state = Configuration(shared);
  const StepSettings settings = Settings(formula);
  StepEngine engine(threads);
  std::int32_t count = 0;
  Measure(bench, name, [&] {
    engine.Step(state, settings, count);
    benchmark::DoNotOptimize(state.Table.Ux[1]);
  });
  bench.counters["threads"] = engine.Threads();
}

bool Register() {
  const int defaultThreads = StepEngine(0).Threads();
  for (FormulaKind f : {FormulaKind::E, FormulaKind::PE, FormulaKind::PES}) {
    for (bool shared : {false, true}) {
      const std::string base =
          std::string(FormulaName(f)) + (shared ? "/shared_params" : "/differing_params");
      const std::string literal = "Literal/" + base;
      benchmark::RegisterBenchmark(literal.c_str(), Literal, literal, f, shared)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
      std::vector<int> counts = {1, 2};
      if (defaultThreads > 2) counts.push_back(defaultThreads);
      for (int threads : counts) {
        const std::string production = "Production/" + base + "/threads:" + std::to_string(threads);
        benchmark::RegisterBenchmark(production.c_str(), Production, production, f, shared, threads)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
      }
    }
  }
  return true;
}

const bool registered = Register();

}  // namespace
}  // namespace orbenza
