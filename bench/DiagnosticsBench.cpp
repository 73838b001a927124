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
// medians of the wall-clock times of the repetitions, per thread count.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "DiagnosticsOutput.h"
#include "Lattice.h"
#include "RunTimes.h"
#include "dynamics/StepEngine.h"

namespace orbenza {
namespace {

constexpr int kSteps = 500;  // steps per run

const char kWith[] = "Diagnostics/PES/with/threads:";
const char kWithout[] = "Diagnostics/PES/without/threads:";

class DiagnosticsRatios {
 public:
  static DiagnosticsRatios& Instance() {
    static DiagnosticsRatios ratios;
    return ratios;
  }

  void Record(const std::string& name, double seconds) { times_.Record(name, 1, seconds); }

  ~DiagnosticsRatios() {
    if (times_.Empty()) return;
    std::fprintf(stderr, "\nWith / without --diagnostics --every 1 (medians, wall-clock time):\n");
    for (const std::string& name : times_.Names()) {
      if (name.rfind(kWith, 0) != 0) continue;
      const std::string threads = name.substr(sizeof kWith - 1);
      const std::string without = kWithout + threads;
      if (!times_.Has(without)) continue;
      std::fprintf(stderr, "  threads %-4s %.3f s / %.3f s = %.3f\n", threads.c_str(),
                   times_.Median(name), times_.Median(without),
                   times_.Median(name) / times_.Median(without));
    }
  }

 private:
  bench::RunTimes times_;
};

void WholeRun(benchmark::State& bench, const std::string& name, bool diagnostics, int threads) {
  SimulationState start;
  start.SlotCount = kSlotCount;
  start.Dt = 0;
  bench::FillLattice(start.Table, true);
  StepSettings settings;
  settings.Formula = {FormulaKind::PES, true};
  StepEngine engine(threads);
  const std::string file =
      (std::filesystem::temp_directory_path() / "orbenza_bench_diagnostics.csv").string();
  cli::ParsedArgs args;
  args.Set("diagnostics", file);
  args.Set("threads", std::to_string(threads));
  double seconds = 0;
  for (auto _ : bench) {
    const auto begin = std::chrono::steady_clock::now();
    SimulationState state = start;
    std::unique_ptr<cli::RunOutput> output;
    if (diagnostics) {
      output = cli::DiagnosticsOutputKind().Make(args);
      output->OnStart(state, settings);
    }
    std::int32_t count = 0;
    for (std::int64_t done = 1; done <= kSteps; ++done) {
      engine.Step(state, settings, count);
      if (output) output->AfterStep(state, done);
    }
    if (output) output->Commit(state, cli::RunEnd{kSteps});
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  }
  std::filesystem::remove(file);
  DiagnosticsRatios::Instance().Record(name, seconds / static_cast<double>(bench.iterations()));
  bench.counters["ms_per_step"] = 1e3 * seconds / static_cast<double>(bench.iterations() * kSteps);
  bench.counters["threads"] = engine.Threads();
}

bool Register() {
  const int defaultThreads = StepEngine::PoolSize(0);
  for (int threads : {1, defaultThreads}) {
    for (bool diagnostics : {false, true}) {
      const std::string name = (diagnostics ? kWith : kWithout) + std::to_string(threads);
      benchmark::RegisterBenchmark(name.c_str(), WholeRun, name, diagnostics, threads)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->Iterations(1);
    }
    if (defaultThreads == 1) break;
  }
  return true;
}

const bool registered = Register();

}  // namespace
}  // namespace orbenza
