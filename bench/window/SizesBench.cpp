// The window's run with "Show Listing" ticked at 4, 18 and 60 present slots
// under E and PES, beside the engine alone with one thread and with its
// default threads on the same slots; at the end the window's share of each.
// Targets: at least 25% of the one-thread engine on 4 slots under E, at least
// 85% of the default engine on 60 slots.

#include <QRadioButton>
#include <cstdio>
#include <map>
#include <string>

#include "RunTimes.h"
#include "WindowBench.h"
#include "dynamics/StepEngine.h"

namespace orbenza::bench {
namespace {

constexpr int kSlotCounts[] = {4, 18, 60};

// The engine's counterpart of the radio buttons that FormRun sets. The two must select the same
// formula and mode, or the shares would compare different work.
StepSettings TaonSettings(FormulaKind formula) {
  StepSettings settings;
  settings.Formula.Formula = formula;
  settings.Formula.TaonMode = true;
  return settings;
}

// Runs `body` with only the first `slotCount` slots present.
template <typename Body>
void OnFirstSlots(SimulationState& state, int slotCount, Body body) {
  // The whole array is saved because the caller's state is changed in place. With slotCount 4,
  // slots 5 to kSlotCount are cleared for the body and then get back their former values, whether
  // they were present or not.
  const SlotArray<std::uint8_t> present = state.Table.Present;
  for (int slot = slotCount + 1; slot <= kSlotCount; ++slot) state.Table.Present[slot] = 0;
  body();
  state.Table.Present = present;
}

// Times the engine without the window. A thread count of 0 stands for the engine's default.
void EngineRun(benchmark::State& bench, SimulationState& shown, FormulaKind formula,
               int slotCount, int threads) {
  OnFirstSlots(shown, slotCount, [&] {
    // Copied inside the body, so the copy already has the reduced slots, and the engine's steps
    // advance the copy and leave the shown state as it was.
    SimulationState state = shown;
    StepEngine engine(threads);
    StepEachIteration(bench, engine, state, TaonSettings(formula));
  });
}

// Works on the form's own state, since the window steps that one. The formula and mode are chosen
// through the controls before the slots are reduced and Go is pressed.
void FormRun(benchmark::State& bench, MainForm& form, SimulationState& state,
             const QuietPrompts& prompts, FormulaKind formula, int slotCount) {
  form.findChild<QRadioButton*>(formula == FormulaKind::E ? "Exponential" : "PolyExpSum")
      ->setChecked(true);
  form.findChild<QRadioButton*>("Taoscope")->setChecked(true);
  OnFirstSlots(state, slotCount, [&] { WindowRun(bench, form, prompts, true); });
}

// Both the registration and SizeShares build their names here, so a changed format stays in step.
// E with 4 slots and one thread gives "Sizes/E/slots:4/engine:one_thread".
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
        // The lambda runs long after this loop has ended, so the loop's values are captured by
        // copy. The references to form, state and prompts oblige the caller to keep those alive
        // until the benchmarks have run.
        benchmark::RegisterBenchmark(name.c_str(),
                                     [&state, formula, slotCount, threads](auto& bench) {
                                       EngineRun(bench, state, formula, slotCount, threads);
                                     })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
      }
      const std::string name = Name(formula, slotCount, "window:listing_ticked");
      benchmark::RegisterBenchmark(name.c_str(), [&form, &state, &prompts, formula,
                                                  slotCount](auto& bench) {
        FormRun(bench, form, state, prompts, formula, slotCount);
      })
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime();
    }
  }
}

std::string SizeShares(const std::map<std::string, double>& medians) {
  std::string report;
  for (FormulaKind formula : {FormulaKind::E, FormulaKind::PES}) {
    for (int slotCount : kSlotCounts) {
      // These labels must match the ones used at registration, letter for letter.
      const double window = StepsPerSecond(medians, Name(formula, slotCount, "window:listing_ticked"));
      const double one = StepsPerSecond(medians, Name(formula, slotCount, "engine:one_thread"));
      const double many = StepsPerSecond(medians, Name(formula, slotCount, "engine:default"));
      // A share needs all three rates, so a case with a zero among them gets no row; this also
      // keeps the divisions below from dividing by zero. A window at 5000 steps/s beside engines
      // at 20000 and 40000 shows 25.0% and 12.5%.
      if (window == 0 || one == 0 || many == 0) continue;
      char line[200];
      std::snprintf(line, sizeof line,
                    "  %-3s %2d slots: window %9.0f/s  %6.1f%% of one thread, %6.1f%% of default\n",
                    formula == FormulaKind::E ? "E" : "PES", slotCount, window, 100 * window / one,
                    100 * window / many);
      report += line;
    }
  }
  // With no rows the heading is left out too, so the caller prints nothing.
  if (report.empty()) return report;
  return "\nThe window's share of the engine (steps per second, medians):\n" + report;
}

}  // namespace orbenza::bench
