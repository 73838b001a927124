/*
 * Times the main window's run against the step engine alone and turns the results into a table.
 * Registration puts the form's controls and time step in a known state, copies that state for the
 * engine, and registers one engine benchmark and two window benchmarks. A window benchmark is
 * driven from inside the run: a hook called after each step asks the framework whether to go on,
 * and finally queues the click that stops it. The form, its state and the prompts are held by
 * reference, so they must outlive the benchmarks.
 */
#include "WindowBench.h"

#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "Lattice.h"
#include "RunTimes.h"
#include "dynamics/StepEngine.h"

namespace orbenza::bench {
namespace {

// Used both for the starting configuration and again at registration, so the engine and the window
// step with the same value.
constexpr Extended kDt = 1e-9L;

// Finds a control by its object name and type. A missing one ends the program with its name on
// stderr, since a benchmark with a setting left unapplied would time something else. The form
// keeps ownership.
template <class T>
T& Control(MainForm& form, const char* name) {
  T* control = form.findChild<T*>(QString::fromLatin1(name));
  if (!control) {
    std::fprintf(stderr, "The main window has no control %s\n", name);
    std::abort();
  }
  return *control;
}

// The settings that the window's controls give once PES and Taoscope are chosen.
StepSettings PesTaonSettings() {
  StepSettings settings;
  settings.Formula.Formula = FormulaKind::PES;
  settings.Formula.TaonMode = true;
  return settings;
}

void EngineAlone(benchmark::State& bench, const SimulationState& start, int threads) {
  // The framework may call this several times while it settles the iteration count; a fresh copy
  // starts each call from the same configuration.
  SimulationState state = start;
  StepEngine engine(threads);
  StepEachIteration(bench, engine, state, PesTaonSettings());
  bench.counters["threads"] = engine.Threads();
}

}  // namespace

// One benchmark iteration is one step of the window's run: the step, the
// drawing, the listing when ticked and the event handling. Each call of the
// benchmark presses Go once; the after-step hook counts the iterations and,
// when the framework has enough, queues the click that stops the run.
void WindowRun(benchmark::State& bench, MainForm& form, const QuietPrompts& prompts,
               bool showListing) {
  Control<QCheckBox>(form, "ShowList").setChecked(showListing);
  auto& go = Control<QPushButton>(form, "Go");
  // Messages pile up in the prompts across runs, so only growth during this run counts as a
  // failure.
  const qsizetype messagesBefore = prompts.Messages.size();
  bool finished = false;
  form.SetAfterStepObserver([&] {
    // Steps can still finish between queuing the click and its delivery. Without this return they
    // would queue further clicks, and a second one could start a new run.
    if (finished) return;
    // The first call starts the clock, so the first step goes untimed. For 3 iterations, the calls
    // after steps 1 to 3 return true and the one after step 4 returns false, leaving steps 2 to 4
    // timed.
    if (bench.KeepRunning()) return;
    finished = true;
    QTimer::singleShot(0, &go, &QPushButton::click);
  });
  go.click();
  // The hook refers to locals of this function, so it must be removed before they go out of scope.
  form.SetAfterStepObserver({});
  if (prompts.Messages.size() != messagesBefore) {
    bench.SkipWithError(qPrintable(prompts.Messages.back()));
    return;
  }
  if (!finished) {
    bench.SkipWithError("the run stopped before the benchmark had its steps");
    return;
  }
  const auto iterations = static_cast<std::int64_t>(bench.iterations());
  // kIsRate divides the count by the measured time, which gives steps per second.
  bench.counters["steps_per_second"] =
      benchmark::Counter(static_cast<double>(iterations), benchmark::Counter::kIsRate);
  bench.counters["threads"] = form.Engine().Threads();
}

SimulationState WindowConfiguration() {
  SimulationState state;
  state.SlotCount = kSlotCount;
  state.Dt = kDt;
  state.AnnDistance = 0.01L;
  FillLattice(state.Table, false);
  return state;
}

std::string Ratios(const std::map<std::string, double>& perStep) {
  double engine = 0;
  // rfind with position 0 tests for a prefix. The engine's time stays 0 if it was not run, and
  // window rows then show their rate without a percentage.
  for (const auto& [name, seconds] : perStep)
    if (name.rfind("Engine/", 0) == 0) engine = seconds;
  std::string report = "\nSteps per second, medians (" +
                       std::to_string(std::thread::hardware_concurrency()) +
                       " hardware threads):\n";
  for (const auto& [name, seconds] : perStep) {
    char line[160];
    // A run with the diagnostics window open against the same run with it closed.
    const std::size_t open = name.find("/diagnostics:open");
    // Only names with the open suffix look for a partner; the others get end() and fall through to
    // the branches below.
    const auto closed = open == std::string::npos
                            ? perStep.end()
                            : perStep.find(name.substr(0, open) + "/diagnostics:closed");
    if (closed != perStep.end()) {
      // The map holds seconds per step, so the share is the closed time over the open time: 0.001
      // s closed and 0.002 s open give 500 steps per second and 50.0%.
      std::snprintf(line, sizeof line, "  %-40s %9.0f  %6.1f%% of the window closed\n",
                    name.c_str(), 1 / seconds, 100 * closed->second / seconds);
    } else if (engine > 0 && name.rfind("Window/", 0) == 0) {
      std::snprintf(line, sizeof line, "  %-40s %9.0f  %6.1f%% of the engine alone\n", name.c_str(),
                    1 / seconds, 100 * engine / seconds);
    } else {
      std::snprintf(line, sizeof line, "  %-40s %9.0f\n", name.c_str(), 1 / seconds);
    }
    report += line;
  }
  return report;
}

void RegisterWindowBenchmarks(MainForm& form, SimulationState& state, const QuietPrompts& prompts) {
  Control<QRadioButton>(form, "PolyExpSum").setChecked(true);
  Control<QRadioButton>(form, "Taoscope").setChecked(true);
  for (const char* group : {"CheckBox1", "CheckBox2", "CheckBox3"})
    Control<QCheckBox>(form, group).setChecked(false);
  Control<QCheckBox>(form, "Cool").setChecked(false);
  state.Dt = kDt;

  const int threads = form.Engine().Threads();
  const std::string suffix = "/PES/threads:" + std::to_string(threads);
  // Taken after Dt is set and before any benchmark runs. The engine's lambda holds its own copy,
  // so steps made by the window do not shift the engine's starting point.
  const SimulationState start = state;
  const std::string engine = "Engine" + suffix;
  benchmark::RegisterBenchmark(
      engine.c_str(), [start, threads](auto& bench) { EngineAlone(bench, start, threads); })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  for (const bool showListing : {true, false}) {
    const std::string name =
        std::string("Window") + suffix + (showListing ? "/listing:ticked" : "/listing:clear");
    benchmark::RegisterBenchmark(name.c_str(),
                                 [&form, &prompts, showListing](auto& bench) {
                                   WindowRun(bench, form, prompts, showListing);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
}

}  // namespace orbenza::bench
