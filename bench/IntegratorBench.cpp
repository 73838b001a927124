// The cost of a step under each integration scheme, and what each costs for a
// given accuracy.
//
//   build/release/bench/orbenza_bench --benchmark_filter=Scheme --benchmark_repetitions=5
//
// Scheme/<scheme>/<formula>/<slots>: steps of the benchmark lattice (Lattice.h,
// taon mode, shared parameters, Dt 0.001) on one thread. At the end it prints
// each scheme's time per step against euler's, and, for the eccentric bound
// pair under E (slots 1 and 2, A = B = 1, at x = -0.5 and +0.5, velocities
// -0.3 and +0.3 along y), the largest Dt of the form 0.04 / 2^k (refined by the
// scheme's order) whose largest relative energy error over t = 10 stays below
// 1e-8, with the steps, the evaluations of the law and the time that run takes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Lattice.h"
#include "analysis/Diagnostics.h"
#include "analysis/EnergyError.h"
#include "dynamics/Interaction.h"
#include "dynamics/StepEngine.h"

namespace orbenza {
namespace {

constexpr Integrator kSchemes[] = {Integrator::Euler, Integrator::Leapfrog, Integrator::Yoshida4};
constexpr FormulaKind kFormulas[] = {FormulaKind::E, FormulaKind::PES};
// Runs of the accuracy table longer than this are predicted from the order.
constexpr long kMostSteps = 5'000'000;

StepSettings SchemeSettings(FormulaKind formula, Integrator scheme, bool taon) {
  StepSettings s;
  s.Formula.Formula = formula;
  s.Formula.TaonMode = taon;
  s.Scheme = scheme;
  return s;
}

// Median seconds per step of each benchmark's repetitions, by name.
std::map<std::string, std::vector<double>>& Times() {
  static std::map<std::string, std::vector<double>> times;
  return times;
}

void BM_Scheme(benchmark::State& bm, Integrator scheme, FormulaKind formula, int slots) {
  SimulationState state;
  state.SlotCount = kSlotCount;
  state.Dt = 0.001L;
  bench::FillLattice(state.Table, true);
  for (int i = slots + 1; i <= kSlotCount; ++i) state.Table.Present[i] = 0;
  const StepSettings settings = SchemeSettings(formula, scheme, true);
  StepEngine engine(1);
  std::int32_t count = 0;
  const SimulationState start = state;
  const auto begin = std::chrono::steady_clock::now();
  for (auto _ : bm) {
    if (count % 2000 == 0) state = start;  // stays near the lattice
    engine.Step(state, settings, count);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  bm.SetItemsProcessed(bm.iterations());
  Times()[std::string(FormulaName(formula)) + "/" + std::to_string(slots) + "/" +
          IntegratorName(scheme)]
      .push_back(seconds / static_cast<double>(bm.iterations()));
}

struct Accuracy {
  Extended Dt = 0;
  long Steps = 0;
  double Seconds = 0;
};

// The eccentric bound pair at Dt `dt`.
SimulationState BoundPair(Extended dt) {
  SimulationState state;
  state.SlotCount = kSlotCount;
  state.Dt = dt;
  ParticleTable& t = state.Table;
  for (int i : {1, 2}) {
    t.Present[i] = 1;
    t.A[i] = 1, t.B[i] = 1, t.C[i] = 5, t.D[i] = 10, t.F[i] = 15;
    t.X[i] = t.NextX[i] = i == 1 ? -0.5L : 0.5L;
    t.Uy[i] = t.NextUy[i] = i == 1 ? -0.3L : 0.3L;
  }
  return state;
}

// One timed run of the bound pair over t = 10.
Accuracy BoundPairRun(Integrator scheme, Extended dt) {
  SimulationState state = BoundPair(dt);
  const StepSettings settings = SchemeSettings(FormulaKind::E, scheme, false);
  Accuracy a;
  a.Dt = dt;
  a.Steps = std::lround(static_cast<double>(10 / dt));
  StepEngine engine(1);
  std::int32_t count = 0;
  const auto begin = std::chrono::steady_clock::now();
  for (long n = 0; n < a.Steps; ++n) engine.Step(state, settings, count);
  a.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  return a;
}

// The largest |relative energy error| of the bound pair over t = 10, every step.
Extended LargestError(Integrator scheme, Extended dt) {
  SimulationState state = BoundPair(dt);
  const StepSettings settings = SchemeSettings(FormulaKind::E, scheme, false);
  analysis::EnergyLedger ledger(state, settings.Formula);
  analysis::Diagnoser diagnose;
  StepEngine engine(1);
  std::int32_t count = 0;
  Extended largest = 0;
  const long steps = std::lround(static_cast<double>(10 / dt));
  for (long n = 0; n < steps; ++n) {
    engine.Step(state, settings, count);
    ledger.AfterStep(state, settings.Formula);
    const analysis::Outcome<Extended> e =
        ledger.RelativeError(diagnose(state, settings.Formula).Total);
    if (e.Ok()) largest = std::max(largest, std::fabs(*e.Value));
  }
  return largest;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct Report {
  Report() { Times(); }  // made first, so that it outlives the report
  ~Report() {
    if (Times().empty()) return;
    std::fprintf(stderr, "\nTime per step against euler (medians):\n");
    for (FormulaKind formula : kFormulas) {
      for (int slots : {4, 60}) {
        const std::string base =
            std::string(FormulaName(formula)) + "/" + std::to_string(slots) + "/";
        const double euler = Median(Times()[base + "euler"]);
        if (euler == 0) continue;
        for (Integrator scheme : kSchemes)
          std::fprintf(stderr, "  %-22s %8.3f us  %6.2fx\n",
                       (base + IntegratorName(scheme)).c_str(),
                       Median(Times()[base + IntegratorName(scheme)]) * 1e6,
                       Median(Times()[base + IntegratorName(scheme)]) / euler);
      }
    }
    std::fprintf(stderr,
                 "\nBound pair under E, t = 10: the largest Dt for a relative energy error "
                 "below 1e-8:\n");
    const double orders[] = {1, 2, 4};
    const int evaluations[] = {1, 1, 3};
    for (Integrator scheme : kSchemes) {
      const int k = static_cast<int>(scheme);
      Extended dt = 0.04L;
      Extended error = LargestError(scheme, dt);
      bool estimated = false;
      while (error > 1e-8L) {
        // The next guess from the order, a little under it, on a step that
        // divides t = 10 into whole steps.
        const double guess = static_cast<double>(dt) *
                             std::pow(static_cast<double>(1e-8L / error), 1 / orders[k]) * 0.95;
        const Extended next = 10.0L / std::ceil(10.0 / guess);
        if (10 / next > kMostSteps) {  // too long to run: the order's prediction
          error = error * std::pow(static_cast<Extended>(next / dt), orders[k]);
          dt = next;
          estimated = true;
          break;
        }
        dt = next;
        error = LargestError(scheme, dt);
      }
      const long steps = std::lround(static_cast<double>(10 / dt));
      const double seconds =
          estimated ? static_cast<double>(steps) * BoundPairRun(scheme, 0.04L).Seconds / 250
                    : BoundPairRun(scheme, dt).Seconds;
      std::fprintf(stderr,
                   "  %-9s Dt %.6Lg  steps %10ld  evaluations %10ld  error %.3Le  %.4f s%s\n",
                   IntegratorName(scheme), dt, steps, steps * evaluations[k], error, seconds,
                   estimated ? " (by the order, from Dt 0.04; not run)" : "");
    }
  }
};
Report report;

void RegisterSchemes() {
  for (FormulaKind formula : kFormulas)
    for (int slots : {4, 60})
      for (Integrator scheme : kSchemes)
        benchmark::RegisterBenchmark((std::string("Scheme/") + IntegratorName(scheme) + "/" +
                                      FormulaName(formula) + "/" + std::to_string(slots))
                                         .c_str(),
                                     BM_Scheme, scheme, formula, slots);
}
const bool registered = (RegisterSchemes(), true);

}  // namespace
}  // namespace orbenza
