// The window benchmark's own entry point: a headless application with a
// temporary configuration folder whose start file names the benchmark's
// configuration, the real main window shown on it, then the benchmarks.
//
//   build/release/bench/window/orbenza_window_bench --benchmark_repetitions=10
//   and --benchmark_enable_random_interleaving=true so that the benchmarks
//   alternate and share the machine's changing load alike.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "RunTimes.h"
#include "WindowBench.h"
#include "state/ConfigFile.h"
#include "state/StartFile.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir configFolder;
  if (!configFolder.isValid()) {
    std::fprintf(stderr, "No temporary folder: %s\n", qPrintable(configFolder.errorString()));
    return 1;
  }
  qputenv("XDG_CONFIG_HOME", configFolder.path().toLocal8Bit());

  QApplication app(argc, argv);
  QApplication::setApplicationName("Orbenza");
  QApplication::setQuitOnLastWindowClosed(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  using namespace orbenza;
  SimulationState config = bench::WindowConfiguration();
  config.CurrentFileName = configFolder.filePath("window-bench.orbz").toStdString();
  config.StartFilePath = DefaultStartFilePath();
  WriteConfiguration(config, config.CurrentFileName);
  WriteStartFile(config);

  SimulationState state;
  bench::QuietPrompts prompts;
  MainForm form(state, prompts);
  form.show();
  QCoreApplication::processEvents();
  if (state.DisplayMode || !prompts.Messages.isEmpty()) {
    std::fprintf(stderr, "The main window did not open the benchmark's configuration\n");
    return 1;
  }

  bench::RegisterWindowBenchmarks(form, state, prompts);
  bench::RegisterDiagnosticsBenchmarks(form, state, prompts);
  bench::RegisterSizeBenchmarks(form, state, prompts);
  bench::RegisterStepCountBenchmarks(form, state, prompts);
  bench::RegisterTrailsBenchmarks(form, state, prompts);
  bench::RunTimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const std::map<std::string, double> medians = reporter.Medians();
  std::fputs(bench::Ratios(medians).c_str(), stderr);
  std::fputs(bench::SizeShares(medians).c_str(), stderr);
  std::fputs(bench::StepCountShares(medians).c_str(), stderr);
  std::fputs(bench::TrailsShares(medians).c_str(), stderr);
  return 0;
}
