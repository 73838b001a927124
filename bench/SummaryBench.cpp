// The cost of the per-run summary (`run --summary`, every sweep row), which
// diagnoses every step: whole runs on one engine thread, once stepping alone
// and once with the summary taking each state's quantities from the next
// step, under E with 4 slots and under PES with 60 (the lattice, taon mode).
// Each repetition is one run; interleave them so that both cases see the same
// machine load:
//
//   orbenza_bench --benchmark_filter=Summary --benchmark_repetitions=12
//                 --benchmark_enable_random_interleaving=true
//
// When the program ends it prints (on stderr) the ratio with / without of the
// medians of the reported repetitions.

#include "SummaryBench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>

#include "Lattice.h"
#include "dynamics/StepEngine.h"
#include "exchange/RunSummary.h"

namespace orbenza::bench {
namespace {

struct Case {
  const char* Name;
  FormulaKind Formula;
  int Slots;
  int Steps;
};

constexpr Case kCases[] = {{"E/4", FormulaKind::E, 4, 20000}, {"PES/60", FormulaKind::PES, 60, 100}};

std::string Name(const Case& c, bool summary) {
  return std::string("Summary/") + c.Name + (summary ? "/with" : "/without");
}

void WholeRun(benchmark::State& bench, const Case& c, bool summary) {
  SimulationState start;
  start.SlotCount = kSlotCount;
  start.Dt = 0.001L;
  FillLattice(start.Table, true);
  for (int i = c.Slots + 1; i <= kSlotCount; ++i) start.Table.Present[i] = 0;
  StepSettings settings;
  settings.Formula = {c.Formula, true};
  for (auto _ : bench) {
    StepEngine engine(1);
    SimulationState state = start;
    std::optional<exchange::RunSummary> rows;
    if (summary) rows.emplace(state, settings.Formula, &engine);
    std::int32_t count = 0;
    for (int done = 1; done <= c.Steps; ++done) {
      engine.Step(state, settings, count);
      if (rows) rows->AfterStep(state);
    }
    if (rows) benchmark::DoNotOptimize(rows->Finish(state, "", 0, 0));
  }
}

bool Register() {
  for (const Case& c : kCases)
    for (bool summary : {false, true})
      benchmark::RegisterBenchmark(Name(c, summary).c_str(), WholeRun, c, summary)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->Iterations(1);
  return true;
}

const bool registered = Register();

}  // namespace

std::string SummaryRatios(const std::map<std::string, double>& medians) {
  std::string report;
  for (const Case& c : kCases) {
    const auto with = medians.find(Name(c, true));
    const auto without = medians.find(Name(c, false));
    if (with == medians.end() || without == medians.end() || without->second <= 0) continue;
    char line[96];
    std::snprintf(line, sizeof line, "  %-8s %9.2f ms %9.2f ms %7.3f\n", c.Name, 1e3 * with->second,
                  1e3 * without->second, with->second / without->second);
    report += line;
  }
  if (report.empty()) return report;
  return "\nA whole run with / without the summary, one thread (medians):\n"
         "               with       without    ratio\n" +
         report;
}

}  // namespace orbenza::bench
