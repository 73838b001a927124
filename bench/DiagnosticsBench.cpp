// The cost of `run --diagnostics FILE --every 1`: whole runs of kSteps steps
// of the lattice of 60 slots under PES (taon mode, Dt 0, so that every step
// does the same work), once with the run's diagnostics output (its OnStart,
// a row after every step, its Commit: the quantities, the energy ledger, the
// rows and their file) and once without, on 1 engine thread and the default.
// Each repetition is one run; with the repetitions interleaved at random both
// cases see the same machine load:
//
//   orbenza_bench --benchmark_filter=Diagnostics --benchmark_repetitions=12
//                 --benchmark_enable_random_interleaving=true
//
// When the program ends it prints (on stderr) the ratio with / without of the
// medians of the reported repetitions, per thread count.

#include "DiagnosticsBench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "DiagnosticsOutput.h"
#include "Lattice.h"
#include "dynamics/StepEngine.h"

namespace orbenza::bench {
namespace {

constexpr int kSteps = 500;  // steps per run

std::string Name(bool diagnostics, int threads) {
  return std::string("Diagnostics/PES/") + (diagnostics ? "with" : "without") +
         "/threads:" + std::to_string(threads);
}

void WholeRun(benchmark::State& bench, bool diagnostics, int threads) {
  SimulationState start;
  start.SlotCount = kSlotCount;
  start.Dt = 0;
  FillLattice(start.Table, true);
  StepSettings settings;
  settings.Formula = {FormulaKind::PES, true};
  StepEngine engine(threads);
  const std::string file =
      (std::filesystem::temp_directory_path() / "orbenza_bench_diagnostics.csv").string();
  cli::ParsedArgs args;
  args.Set("diagnostics", file);
  args.Set("threads", std::to_string(threads));
  for (auto _ : bench) {
    SimulationState state = start;
    std::unique_ptr<cli::RunOutput> output;
    if (diagnostics) {
      output = cli::DiagnosticsOutputKind().Make(args);
      output->OnStart(state, settings,
                      exchange::RunOrigin(settings, state.Dt, kSteps, std::nullopt));
    }
    std::int32_t count = 0;
    for (std::int64_t done = 1; done <= kSteps; ++done) {
      engine.Step(state, settings, count);
      if (output) output->AfterStep(state, done);
    }
    if (output) output->Commit(state, cli::RunEnd{kSteps});
  }
  std::filesystem::remove(file);
  bench.counters["threads"] = engine.Threads();
}

const int kDefaultThreads = StepEngine::PoolSize(0);

bool Register() {
  for (int threads : {1, kDefaultThreads}) {
    for (bool diagnostics : {false, true}) {
      benchmark::RegisterBenchmark(Name(diagnostics, threads).c_str(), WholeRun, diagnostics,
                                   threads)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->Iterations(1);
    }
    if (kDefaultThreads == 1) break;
  }
  return true;
}

const bool registered = Register();

}  // namespace

std::string DiagnosticsRatios(const std::map<std::string, double>& medians) {
  std::string report;
  for (int threads : {1, kDefaultThreads}) {
    const auto with = medians.find(Name(true, threads));
    const auto without = medians.find(Name(false, threads));
    if (with == medians.end() || without == medians.end() || without->second <= 0) continue;
    char line[96];
    std::snprintf(line, sizeof line, "  threads:%-3d %8.1f ms %8.1f ms %7.3f\n", threads,
                  1e3 * with->second, 1e3 * without->second, with->second / without->second);
    report += line;
    if (kDefaultThreads == 1) break;
  }
  if (report.empty()) return report;
  return "\nA whole run with / without --diagnostics --every 1 (medians):\n"
         "               with     without    ratio\n" +
         report;
}

}  // namespace orbenza::bench
