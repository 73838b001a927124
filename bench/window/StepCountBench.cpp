// The window's run on the first 4 slots under E and PES with the step count
// shown on "Time:" (a double click on it) and hidden, "Show Listing" ticked;
// at the end the shown run's rate as a share of the hidden one's.
// Target: at least 80% on 4 slots, where the window's own work weighs most.

#include <QRadioButton>
#include <cstdio>
#include <map>
#include <string>

#include "RunTimes.h"
#include "WindowBench.h"

namespace orbenza::bench {
namespace {

constexpr int kSlots = 4;
constexpr FormulaKind kFormulas[] = {FormulaKind::E, FormulaKind::PES};

std::string Name(FormulaKind formula, bool shown) {
  return std::string("StepCount/") + (formula == FormulaKind::E ? "E" : "PES") + "/slots:" +
         std::to_string(kSlots) + (shown ? "/count:shown" : "/count:hidden");
}

void Run(benchmark::State& bench, MainForm& form, SimulationState& state,
         const QuietPrompts& prompts, FormulaKind formula, bool shown) {
  form.findChild<QRadioButton*>(formula == FormulaKind::E ? "Exponential" : "PolyExpSum")
      ->setChecked(true);
  form.findChild<QRadioButton*>("Taoscope")->setChecked(true);
  if (form.ShowTime() != shown) form.LTimeDblClick();
  const SlotArray<std::uint8_t> present = state.Table.Present;
  for (int slot = kSlots + 1; slot <= kSlotCount; ++slot) state.Table.Present[slot] = 0;
  WindowRun(bench, form, prompts, true);
  state.Table.Present = present;
  if (form.ShowTime()) form.LTimeDblClick();
}

}  // namespace

void RegisterStepCountBenchmarks(MainForm& form, SimulationState& state,
                                 const QuietPrompts& prompts) {
  for (FormulaKind formula : kFormulas) {
    for (bool shown : {false, true}) {
      benchmark::RegisterBenchmark(Name(formula, shown).c_str(),
                                   [&form, &state, &prompts, formula, shown](auto& bench) {
                                     Run(bench, form, state, prompts, formula, shown);
                                   })
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime();
    }
  }
}

std::string StepCountShares(const std::map<std::string, double>& medians) {
  std::string report;
  for (FormulaKind formula : kFormulas) {
    const double shown = StepsPerSecond(medians, Name(formula, true));
    const double hidden = StepsPerSecond(medians, Name(formula, false));
    if (shown == 0 || hidden == 0) continue;
    char line[160];
    std::snprintf(line, sizeof line, "  %-3s %d slots: shown %9.0f/s, hidden %9.0f/s: %6.1f%%\n",
                  formula == FormulaKind::E ? "E" : "PES", kSlots, shown, hidden,
                  100 * shown / hidden);
    report += line;
  }
  if (report.empty()) return report;
  return "\nThe run with the step count shown against it hidden (medians):\n" + report;
}

}  // namespace orbenza::bench
