// The window's run with the diagnostics window open against the same run with
// it closed: while open, every step is diagnosed and recorded, and the plots
// follow at display rate. Each repetition is a run of about 3 s.

#include <QAction>
#include <QCoreApplication>
#include <QWidget>
#include <string>

#include "WindowBench.h"

namespace orbenza::bench {
namespace {

// Each repetition opens the window and starts its plots afresh, and the plots'
// first second (their axes fitted to a range that grows from nothing) costs
// more than the rest of a run: a run of a few seconds is what a user watches.
constexpr double kSecondsPerRun = 3;

void ShowDiagnostics(MainForm& form, bool open) {
  if (open) {
    form.findChild<QAction*>("Diagnostics1")->trigger();
    // What opening costs (the first layout and paint of the plots) is done
    // before the run: the benchmark times the run beside the open window.
    for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
  } else if (auto* window = form.findChild<QWidget*>("DiagnosticsWindow")) {
    window->close();
  }
}

// The run on the first `slotCount` slots, the others taken out for its length.
void DiagnosticsRun(benchmark::State& bench, MainForm& form, SimulationState& state,
                    const QuietPrompts& prompts, int slotCount, bool open) {
  const SlotArray<std::uint8_t> present = state.Table.Present;
  for (int slot = slotCount + 1; slot <= kSlotCount; ++slot) state.Table.Present[slot] = 0;
  ShowDiagnostics(form, open);
  WindowRun(bench, form, prompts, true);
  ShowDiagnostics(form, false);
  state.Table.Present = present;
}

}  // namespace

void RegisterDiagnosticsBenchmarks(MainForm& form, SimulationState& state,
                                   const QuietPrompts& prompts) {
  const std::string prefix = "Window/PES/threads:" + std::to_string(form.Engine().Threads());
  for (const int slotCount : {60, 4}) {
    for (const bool open : {false, true}) {
      const std::string name = prefix + "/slots:" + std::to_string(slotCount) +
                               (open ? "/diagnostics:open" : "/diagnostics:closed");
      benchmark::RegisterBenchmark(name.c_str(),
                                   [&form, &state, &prompts, slotCount, open](auto& bench) {
                                     DiagnosticsRun(bench, form, state, prompts, slotCount, open);
                                   })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->MinTime(kSecondsPerRun);
    }
  }
}

}  // namespace orbenza::bench
