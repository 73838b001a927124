// Steps per second of the engine for 1 to 60 present slots under each formula,
// with its default thread choice and with one thread; at the end, on stderr,
// the default's speed as a share of one thread's for each case (the default
// should never be more than 5% behind).
//
//   orbenza_bench --benchmark_filter=Sweep --benchmark_repetitions=5
//                 --benchmark_enable_random_interleaving=true
// (interleaved, so that the machine's changing speed falls on both alike).

#include "SlotSweepBench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>

#include "Lattice.h"
#include "RunTimes.h"

namespace orbenza::bench {
namespace {

constexpr int kPresentCounts[] = {1, 2, 4, 8, 16, 30, 60};
constexpr std::pair<FormulaKind, const char*> kFormulas[] = {
    {FormulaKind::E, "E"}, {FormulaKind::PE, "PE"}, {FormulaKind::PES, "PES"}};

// The benchmark lattice with only slots 1..present present, stepped with Dt 0
// so that every step does the same work.
SimulationState SweepConfiguration(int present) {
  SimulationState state;
  state.SlotCount = kSlotCount;
  state.Dt = 0;
  FillLattice(state.Table, false);
  for (int i = present + 1; i <= kSlotCount; ++i) state.Table.Present[i] = 0;
  return state;
}

std::string Key(const char* formula, int present) {
  char key[32];
  std::snprintf(key, sizeof key, "%s/%02d", formula, present);
  return key;
}

std::string Name(const std::string& key, int threads) {
  return "Sweep/" + key + (threads == 0 ? "/default_threads" : "/one_thread");
}

void Sweep(benchmark::State& bench, FormulaKind formula, int present, int threads) {
  SimulationState state = SweepConfiguration(present);
  StepSettings settings;
  settings.Formula.Formula = formula;
  settings.Formula.TaonMode = true;
  StepEngine engine(threads);
  StepEachIteration(bench, engine, state, settings);
  bench.counters["threads"] = engine.LastStepThreads();
}

bool RegisterSweep() {
  for (const auto& [formula, name] : kFormulas) {
    for (int present : kPresentCounts) {
      for (int threads : {0, 1}) {
        benchmark::RegisterBenchmark(Name(Key(name, present), threads).c_str(), Sweep, formula,
                                     present, threads)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
      }
    }
  }
  return true;
}

const bool sweepRegistered = RegisterSweep();

}  // namespace

std::string SweepShares(const std::map<std::string, double>& medians) {
  std::string report;
  for (const auto& [formula, name] : kFormulas) {
    for (int present : kPresentCounts) {
      const std::string key = Key(name, present);
      const double many = StepsPerSecond(medians, Name(key, 0));
      const double one = StepsPerSecond(medians, Name(key, 1));
      if (many == 0 || one == 0) continue;
      char line[96];
      std::snprintf(line, sizeof line, "  %-12s %6.2f%s\n", key.c_str(), many / one,
                    many / one < 0.95 ? "  (more than 5% behind)" : "");
      report += line;
    }
  }
  if (report.empty()) return report;
  return "\nDefault threads / one thread (steps per second, medians):\n" + report;
}

}  // namespace orbenza::bench
