// The cost of the per-run summary (`run --summary`, every sweep row) and of
// the rows of `run --diagnostics --every 1`, which diagnose every step: whole
// runs on one engine thread, stepping alone, with the summary, and with the
// rows (their text included, made beside the run as the batch program makes
// it), each state's quantities taken from the next step, under E with 4 slots
// and under PES with 60 (the lattice, taon mode).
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
#include "DiagnosticsRows.h"
#include "analysis/DiagnosedCopy.h"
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

enum class Kind { Plain, Summary, Rows };

std::string Name(const Case& c, Kind kind) {
  const char* what[] = {"/without", "/with", "/rows"};
  return std::string("Summary/") + c.Name + what[static_cast<int>(kind)];
}

void WholeRun(benchmark::State& bench, const Case& c, Kind kind) {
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
    std::optional<exchange::RunSummary> summary;
    if (kind == Kind::Summary) summary.emplace(state, settings.Formula, &engine);
    std::optional<cli::DiagnosticsRows> rows;
    std::size_t bytes = 0;
    if (kind == Kind::Rows) {
      rows.emplace(state, settings.Formula, analysis::DiagnosticsWorkers(1), 256);
      rows->Push(state, 0, true);
      rows->UseEngine(engine, true);
    }
    std::int32_t count = 0;
    for (int done = 1; done <= c.Steps; ++done) {
      engine.Step(state, settings, count);
      if (summary) summary->AfterStep(state);
      if (rows) {
        rows->Push(state, done, true);
        bytes += rows->Take(1 << 16).size();
      }
    }
    if (summary) benchmark::DoNotOptimize(summary->Finish(state, "", 0, 0));
    if (rows) {
      rows->Finish();
      bytes += rows->Take().size();
      benchmark::DoNotOptimize(bytes);
    }
  }
}

bool Register() {
  for (const Case& c : kCases)
    for (Kind kind : {Kind::Plain, Kind::Summary, Kind::Rows})
      benchmark::RegisterBenchmark(Name(c, kind).c_str(), WholeRun, c, kind)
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
    const auto without = medians.find(Name(c, Kind::Plain));
    if (without == medians.end() || without->second <= 0) continue;
    for (Kind kind : {Kind::Summary, Kind::Rows}) {
      const auto with = medians.find(Name(c, kind));
      if (with == medians.end()) continue;
      char line[112];
      std::snprintf(line, sizeof line, "  %-8s %-8s %9.2f ms %9.2f ms %7.3f\n", c.Name,
                    kind == Kind::Summary ? "summary" : "rows", 1e3 * with->second,
                    1e3 * without->second, with->second / without->second);
      report += line;
    }
  }
  if (report.empty()) return report;
  return "\nA whole run with the summary or the rows of every step / without, one thread (medians):\n"
         "                        with       without    ratio\n" +
         report;
}

}  // namespace orbenza::bench
