// Steps per second of the engine for 1 to 60 present slots under each formula,
// with its default thread choice and with one thread; at the end, on stderr,
// the default's speed as a share of one thread's for each case (the default
// should never be more than 5% behind).
//
//   orbenza_bench --benchmark_filter=Sweep [--benchmark_repetitions=3]

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Lattice.h"
#include "dynamics/StepEngine.h"

namespace orbenza {
namespace {

constexpr int kPresentCounts[] = {1, 2, 4, 8, 16, 30, 60};

// The benchmark lattice with only slots 1..present present, stepped with Dt 0
// so that every step does the same work.
SimulationState SweepConfiguration(int present) {
  SimulationState state;
  state.SlotCount = kSlotCount;
  state.Dt = 0;
  bench::FillLattice(state.Table, false);
  for (int i = present + 1; i <= kSlotCount; ++i) state.Table.Present[i] = 0;
  return state;
}

// Seconds per step of each case, keyed by formula and present count, for the
// default (first) and for one thread (second); of several runs of a case
// (repetitions, and the framework's own trial runs) the median counts.
class ShareTable {
 public:
  static ShareTable& Instance() {
    static ShareTable table;
    return table;
  }
  void Record(const std::string& key, bool oneThread, double secondsPerStep) {
    auto& entry = times_[key];
    (oneThread ? entry.second : entry.first).push_back(secondsPerStep);
  }
  ~ShareTable() {
    if (times_.empty()) return;
    std::fprintf(stderr, "\nDefault threads / one thread (steps per second, medians):\n");
    for (auto& [key, t] : times_) {
      if (t.first.empty() || t.second.empty()) continue;
      const double share = Median(t.second) / Median(t.first);
      std::fprintf(stderr, "  %-12s %6.2f%s\n", key.c_str(), share,
                   share < 0.95 ? "  (more than 5% behind)" : "");
    }
  }

 private:
  static double Median(std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }
  std::map<std::string, std::pair<std::vector<double>, std::vector<double>>> times_;
};

void Sweep(benchmark::State& bench, FormulaKind formula, int present, int threads,
           const std::string& key) {
  SimulationState state = SweepConfiguration(present);
  StepSettings settings;
  settings.Formula.Formula = formula;
  settings.Formula.TaonMode = true;
  StepEngine engine(threads);
  std::int32_t count = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : bench) {
    engine.Step(state, settings, count);
    benchmark::DoNotOptimize(state.Table.Ux[1]);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (bench.iterations() > 0)
    ShareTable::Instance().Record(key, threads == 1,
                                  seconds / static_cast<double>(bench.iterations()));
  bench.counters["steps_per_second"] =
      benchmark::Counter(static_cast<double>(bench.iterations()), benchmark::Counter::kIsRate);
  bench.counters["threads"] = engine.LastStepThreads();
}

bool RegisterSweep() {
  const std::pair<FormulaKind, const char*> formulas[] = {
      {FormulaKind::E, "E"}, {FormulaKind::PE, "PE"}, {FormulaKind::PES, "PES"}};
  for (const auto& [formula, name] : formulas) {
    for (int present : kPresentCounts) {
      char key[32];
      std::snprintf(key, sizeof key, "%s/%02d", name, present);
      for (int threads : {0, 1}) {
        const std::string title = std::string("Sweep/") + key +
                                  (threads == 0 ? "/default_threads" : "/one_thread");
        benchmark::RegisterBenchmark(title.c_str(), Sweep, formula, present, threads,
                                     std::string(key))
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
      }
    }
  }
  return true;
}

const bool sweepRegistered = RegisterSweep();

}  // namespace
}  // namespace orbenza
