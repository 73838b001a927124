// The cost of `run --diagnostics FILE --every 1`: steps of the lattice of 60
// slots under PES without and with the run's diagnostics output after each
// step (the quantities, the energy ledger, the rows and their file), in
// alternating blocks so that both see the same machine load. The counter
// overhead_percent is (with - without) / without, in wall-clock time.
//
//   orbenza_bench --benchmark_filter=Diagnostics

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "DiagnosticsOutput.h"
#include "Lattice.h"
#include "dynamics/StepEngine.h"

namespace orbenza {
namespace {

constexpr int kBlock = 20;  // steps per timed block

void RunWithDiagnostics(benchmark::State& bench, bool shared, int threads) {
  SimulationState state;
  state.SlotCount = kSlotCount;
  state.Dt = 0;
  bench::FillLattice(state.Table, shared);
  StepSettings settings;
  settings.Formula = {FormulaKind::PES, true};
  StepEngine engine(threads);
  const std::string file =
      (std::filesystem::temp_directory_path() / "orbenza_bench_diagnostics.csv").string();
  cli::ParsedArgs args;
  args.Set("diagnostics", file);
  std::unique_ptr<cli::RunOutput> output = cli::DiagnosticsOutputKind().Make(args);
  output->OnStart(state, settings);
  std::int32_t count = 0;
  std::int64_t done = 0;
  double without = 0, with = 0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : bench) {
    auto start = Clock::now();
    for (int k = 0; k < kBlock; ++k) engine.Step(state, settings, count);
    without += std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    for (int k = 0; k < kBlock; ++k) {
      engine.Step(state, settings, count);
      output->AfterStep(state, ++done);
    }
    with += std::chrono::duration<double>(Clock::now() - start).count();
  }
  output->Commit(state, cli::RunEnd{done});
  std::filesystem::remove(file);
  const double steps = static_cast<double>(bench.iterations()) * kBlock;
  bench.counters["ms_per_step_without"] = 1e3 * without / steps;
  bench.counters["ms_per_step_with"] = 1e3 * with / steps;
  bench.counters["overhead_percent"] = 100 * (with - without) / without;
  bench.counters["threads"] = engine.Threads();
}

bool Register() {
  const int defaultThreads = StepEngine(0).Threads();
  for (bool shared : {true, false}) {
    for (int threads : {1, defaultThreads}) {
      const std::string name = std::string("Diagnostics/PES/") +
                               (shared ? "shared_params" : "differing_params") +
                               "/threads:" + std::to_string(threads);
      benchmark::RegisterBenchmark(name.c_str(), RunWithDiagnostics, shared, threads)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
      if (defaultThreads == 1) break;
    }
  }
  return true;
}

const bool registered = Register();

}  // namespace
}  // namespace orbenza
