// The window's run with "Show Listing" ticked at 4, 18 and 60 present slots
// under E and PES, beside the engine alone with one thread and with its
// default threads on the same slots; at the end the window's share of each.
// Targets: at least 25% of the one-thread engine on 4 slots under E, at least
// 85% of the default engine on 60 slots.

#include <QRadioButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "WindowBench.h"
#include "dynamics/StepEngine.h"

namespace orbenza::bench {
namespace {

constexpr int kSlotCounts[] = {4, 18, 60};

// Seconds per step of every run of each benchmark, by name.
std::map<std::string, std::vector<double>>& Times() {
  static std::map<std::string, std::vector<double>> times;
  return times;
}

void Record(const benchmark::State& bench, const std::string& name, double seconds) {
  if (bench.iterations() > 0)
    Times()[name].push_back(seconds / static_cast<double>(bench.iterations()));
}

// The median of the runs of `name` (repetitions and the framework's trial
// runs), or 0 when it did not run.
double MedianTime(const std::string& name) {
  auto found = Times().find(name);
  if (found == Times().end()) return 0;
  std::vector<double>& v = found->second;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

StepSettings TaonSettings(FormulaKind formula) {
  StepSettings settings;
  settings.Formula.Formula = formula;
  settings.Formula.TaonMode = true;
  return settings;
}

// Runs `body` with only the first `slotCount` slots present.
template <typename Body>
void OnFirstSlots(SimulationState& state, int slotCount, Body body) {
  const SlotArray<std::uint8_t> present = state.Table.Present;
  for (int slot = slotCount + 1; slot <= kSlotCount; ++slot) state.Table.Present[slot] = 0;
  body();
  state.Table.Present = present;
}

void EngineRun(benchmark::State& bench, const std::string& name, SimulationState& shown,
               FormulaKind formula, int slotCount, int threads) {
  OnFirstSlots(shown, slotCount, [&] {
    SimulationState state = shown;
    const StepSettings settings = TaonSettings(formula);
    StepEngine engine(threads);
    std::int32_t count = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : bench) {
      engine.Step(state, settings, count);
      benchmark::DoNotOptimize(state.Table.Ux[1]);
    }
    Record(bench, name,
           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    bench.counters["steps_per_second"] =
        benchmark::Counter(static_cast<double>(bench.iterations()), benchmark::Counter::kIsRate);
  });
}

void FormRun(benchmark::State& bench, const std::string& name, MainForm& form,
             SimulationState& state, const QuietPrompts& prompts, FormulaKind formula,
             int slotCount) {
  form.findChild<QRadioButton*>(formula == FormulaKind::E ? "Exponential" : "PolyExpSum")
      ->setChecked(true);
  form.findChild<QRadioButton*>("Taoscope")->setChecked(true);
  OnFirstSlots(state, slotCount, [&] {
    const auto start = std::chrono::steady_clock::now();
    WindowRun(bench, form, prompts, true);
    Record(bench, name,
           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  });
}

std::string Name(FormulaKind formula, int slotCount, const char* what) {
  return std::string("Sizes/") + (formula == FormulaKind::E ? "E" : "PES") + "/slots:" +
         std::to_string(slotCount) + "/" + what;
}

}  // namespace

void RegisterSizeBenchmarks(MainForm& form, SimulationState& state, const QuietPrompts& prompts) {
  for (FormulaKind formula : {FormulaKind::E, FormulaKind::PES}) {
    for (int slotCount : kSlotCounts) {
      for (int threads : {1, 0}) {
        const std::string name =
            Name(formula, slotCount, threads == 1 ? "engine:one_thread" : "engine:default");
        benchmark::RegisterBenchmark(name.c_str(),
                                     [name, &state, formula, slotCount, threads](auto& bench) {
                                       EngineRun(bench, name, state, formula, slotCount, threads);
                                     })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
      }
      const std::string name = Name(formula, slotCount, "window:listing_ticked");
      benchmark::RegisterBenchmark(name.c_str(), [name, &form, &state, &prompts, formula,
                                                  slotCount](auto& bench) {
        FormRun(bench, name, form, state, prompts, formula, slotCount);
      })
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime();
    }
  }
}

std::string SizeShares() {
  std::string report = "\nThe window's share of the engine (steps per second, medians):\n";
  for (FormulaKind formula : {FormulaKind::E, FormulaKind::PES}) {
    for (int slotCount : kSlotCounts) {
      const double window = MedianTime(Name(formula, slotCount, "window:listing_ticked"));
      const double one = MedianTime(Name(formula, slotCount, "engine:one_thread"));
      const double many = MedianTime(Name(formula, slotCount, "engine:default"));
      if (window == 0 || one == 0 || many == 0) continue;
      char line[200];
      std::snprintf(line, sizeof line,
                    "  %-3s %2d slots: window %9.0f/s  %6.1f%% of one thread, %6.1f%% of default\n",
                    formula == FormulaKind::E ? "E" : "PES", slotCount, 1 / window, 100 * one / window,
                    100 * many / window);
      report += line;
    }
  }
  return report;
}

}  // namespace orbenza::bench
