// The entry point of the engine benchmarks: the console report, then on
// stderr the tables that compare the benchmarks' medians.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "DiagnosticsBench.h"
#include "RunTimes.h"
#include "SlotSweepBench.h"
#include "SummaryBench.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  orbenza::bench::RunTimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::fputs(orbenza::bench::SweepShares(reporter.Medians()).c_str(), stderr);
  std::fputs(orbenza::bench::DiagnosticsRatios(reporter.Medians()).c_str(), stderr);
  std::fputs(orbenza::bench::SummaryRatios(reporter.Medians()).c_str(), stderr);
  return 0;
}
