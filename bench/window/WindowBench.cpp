#include "WindowBench.h"

#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "dynamics/Step.h"

namespace orbenza::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr Extended kDt = 1e-9L;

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

void EngineAlone(benchmark::State& bench, RunTimes& times, const std::string& name,
                 const SimulationState& start, int threads) {
  SimulationState state = start;
  const StepSettings settings = PesTaonSettings();
  StepEngine engine(threads);
  std::int32_t count = 0;
  const auto begin = Clock::now();
  for (auto _ : bench) {
    engine.Step(state, settings, count);
    benchmark::DoNotOptimize(state.Table.Ux[1]);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
  const auto iterations = static_cast<std::int64_t>(bench.iterations());
  if (iterations > 0) times.Record(name, iterations, seconds / iterations);
  bench.counters["steps_per_second"] =
      benchmark::Counter(static_cast<double>(iterations), benchmark::Counter::kIsRate);
  bench.counters["threads"] = engine.Threads();
}

// One benchmark iteration is one step of the window's run: the step, the
// drawing, the listing when ticked and the event handling. Each call of the
// benchmark presses Go once; the after-step hook counts the iterations and,
// when the framework has enough, queues the click that stops the run.
void WindowRun(benchmark::State& bench, RunTimes& times, const std::string& name, MainForm& form,
               const QuietPrompts& prompts, bool showListing) {
  Control<QCheckBox>(form, "ShowList").setChecked(showListing);
  auto& go = Control<QPushButton>(form, "Go");
  const qsizetype messagesBefore = prompts.Messages.size();
  bool started = false;
  bool finished = false;
  Clock::time_point begin;
  Clock::time_point end;
  form.SetAfterStepObserver([&] {
    if (finished) return;
    if (!started) {
      started = true;
      begin = Clock::now();
    }
    if (bench.KeepRunning()) return;
    end = Clock::now();
    finished = true;
    QTimer::singleShot(0, &go, &QPushButton::click);
  });
  go.click();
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
  const double seconds = std::chrono::duration<double>(end - begin).count();
  if (iterations > 0) times.Record(name, iterations, seconds / iterations);
  bench.counters["steps_per_second"] =
      benchmark::Counter(static_cast<double>(iterations), benchmark::Counter::kIsRate);
  bench.counters["threads"] = form.Engine().Threads();
}

}  // namespace

SimulationState WindowConfiguration() {
  SimulationState state;
  state.SlotCount = kSlotCount;
  state.Dt = kDt;
  state.AnnDistance = 0.01L;
  ParticleTable& t = state.Table;
  for (int i = 1; i <= kSlotCount; ++i) {
    const int n = i - 1;
    const Extended jitter = static_cast<Extended>((n * 37) % 11) / 100;
    const Extended u = static_cast<Extended>(n) / kSlotCount;
    const Extended v = static_cast<Extended>(n % 7) / 10 - 0.3L;
    t.Present[i] = 1;
    t.A[i] = 0.8L + 0.4L * u;
    t.B[i] = 0.8L + 0.7L * u;
    t.C[i] = 4 + 2 * u;
    t.D[i] = 9 + 2 * u;
    t.F[i] = 14 + 2 * u;
    t.X[i] = t.NextX[i] = 1.1L * (n % 4) + jitter;
    t.Y[i] = t.NextY[i] = 1.1L * ((n / 4) % 4) - jitter;
    t.Z[i] = t.NextZ[i] = 1.1L * (n / 16) + jitter / 2;
    t.Ux[i] = t.NextUx[i] = v;
    t.Uy[i] = t.NextUy[i] = -v;
    t.Uz[i] = t.NextUz[i] = v / 2;
  }
  return state;
}

void RunTimes::Record(const std::string& name, std::int64_t iterations, double secondsPerStep) {
  runs_[name].push_back({iterations, secondsPerStep});
}

double RunTimes::Median(const std::vector<Run>& runs) {
  std::int64_t most = 0;
  for (const Run& r : runs) most = std::max(most, r.Iterations);
  std::vector<double> perStep;
  for (const Run& r : runs)
    if (r.Iterations == most) perStep.push_back(r.SecondsPerStep);
  std::sort(perStep.begin(), perStep.end());
  return perStep[perStep.size() / 2];
}

std::string RunTimes::Report() const {
  std::string report = "\nSteps per second (" +
                       std::to_string(std::thread::hardware_concurrency()) +
                       " hardware threads):\n";
  const auto engine = std::find_if(runs_.begin(), runs_.end(), [](const auto& entry) {
    return entry.first.rfind("Engine/", 0) == 0;
  });
  for (const auto& [name, runs] : runs_) {
    char line[160];
    const double perSecond = 1 / Median(runs);
    if (engine != runs_.end() && name.rfind("Window/", 0) == 0) {
      std::snprintf(line, sizeof line, "  %-40s %9.0f  %6.1f%% of the engine alone\n", name.c_str(),
                    perSecond, 100 * Median(engine->second) / Median(runs));
    } else {
      std::snprintf(line, sizeof line, "  %-40s %9.0f\n", name.c_str(), perSecond);
    }
    report += line;
  }
  return report;
}

void RegisterWindowBenchmarks(MainForm& form, SimulationState& state, const QuietPrompts& prompts,
                              RunTimes& times) {
  Control<QRadioButton>(form, "PolyExpSum").setChecked(true);
  Control<QRadioButton>(form, "Taoscope").setChecked(true);
  for (const char* group : {"CheckBox1", "CheckBox2", "CheckBox3"})
    Control<QCheckBox>(form, group).setChecked(false);
  Control<QCheckBox>(form, "Cool").setChecked(false);
  state.Dt = kDt;

  const int threads = form.Engine().Threads();
  const std::string suffix = "/PES/threads:" + std::to_string(threads);
  const SimulationState start = state;
  const std::string engine = "Engine" + suffix;
  benchmark::RegisterBenchmark(engine.c_str(),
                               [&times, engine, start, threads](auto& bench) {
                                 EngineAlone(bench, times, engine, start, threads);
                               })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  for (const bool showListing : {true, false}) {
    const std::string name =
        std::string("Window") + suffix + (showListing ? "/listing:ticked" : "/listing:clear");
    benchmark::RegisterBenchmark(name.c_str(),
                                 [&times, &form, &prompts, name, showListing](auto& bench) {
                                   WindowRun(bench, times, name, form, prompts, showListing);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
}

}  // namespace orbenza::bench
