// The one entry point of the benchmarks; every other file only registers them.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
