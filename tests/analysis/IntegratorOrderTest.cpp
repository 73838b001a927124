// The order of each integration scheme, measured: halving Dt divides the
// largest relative energy error over a fixed time by about 2 (euler), 4
// (leapfrog) and 16 (yoshida4), and the end of a trajectory approaches that of
// a much finer step at the same rates. Two systems whose errors stay well above
// round-off: an eccentric bound pair under E and the square of four taons
// under PES.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "analysis/Diagnostics.h"
#include "analysis/EnergyError.h"
#include "dynamics/Slots.h"
#include "dynamics/StepEngine.h"
#include "state/ConfigFile.h"
#include "state/SlotRange.h"

namespace orbenza::analysis {
namespace {

// Slots 1 and 2, A = B = 1 (C 5, D 10, F 15), at x = -0.5 and +0.5 with
// velocities -0.3 and +0.3 along y; annihilation off.
SimulationState BoundPair() {
  SimulationState state = testing::EmptyState();
  testing::Place(state, 1, -0.5L);
  testing::Place(state, 2, 0.5L);
  testing::SetVelocity(state, 1, 0, -0.3L);
  testing::SetVelocity(state, 2, 0, 0.3L);
  return state;
}

SimulationState Square() {
  SimulationState state;
  state.SlotCount = kSlotCount;
  EXPECT_NO_THROW(ReadConfiguration(state, std::string(ORBENZA_EXAMPLES_DIR) + "/square.orbz"));
  LoadSnapshot(state);
  state.AnnEnabled = 0;
  return state;
}

struct Measured {
  Extended LargestError = 0;  // largest |relative energy error| over the run
  SimulationState End;
};

Measured RunFor(SimulationState state, StepSettings settings, Extended dt, Extended time) {
  state.Dt = dt;
  const long steps = std::lround(static_cast<double>(time / dt));
  EnergyLedger ledger(state, settings.Formula);
  StepEngine engine(1);
  std::int32_t count = 0;
  Measured out;
  for (long n = 0; n < steps; ++n) {
    engine.Step(state, settings, count);
    ledger.AfterStep(state, settings.Formula);
    const analysis::Outcome<Extended> e =
        ledger.RelativeError(Diagnose(state, settings.Formula).Total);
    if (e.Ok()) out.LargestError = std::max(out.LargestError, std::fabs(*e.Value));
  }
  out.End = state;
  return out;
}

// The largest distance of a present slot's position from its place in `other`.
Extended Distance(const SimulationState& a, const SimulationState& b) {
  Extended worst = 0;
  ForEachPresentSlot(a, [&](int i) {
    const Extended d[3] = {a.Table.X[i] - b.Table.X[i], a.Table.Y[i] - b.Table.Y[i],
                           a.Table.Z[i] - b.Table.Z[i]};
    worst = std::max(worst, std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]));
  });
  return worst;
}

struct System {
  const char* Name;
  SimulationState (*Make)();
  FormulaSettings Formula;
  Extended Time;
  Extended Dt[3];        // the coarser step compared, per scheme: euler, leapfrog, yoshida4
  Extended ReferenceDt;  // yoshida4's step for the reference end, far finer than any compared
};

TEST(IntegratorOrder, HalvingDtDividesTheErrorsByTwoToTheOrder) {
  const System systems[] = {
      {"bound pair, E", BoundPair, {FormulaKind::E, false}, 10, {0.02L, 0.02L, 0.04L}, 0.02L / 64},
      {"square, PES", Square, {FormulaKind::PES, true}, 16, {0.02L, 0.02L, 0.8L}, 0.8L / 256}};
  struct Scheme {
    Integrator Kind;
    double Low, High;  // band of the ratio of the errors
  };
  const Scheme schemes[] = {{Integrator::Euler, 1.7, 2.3},
                            {Integrator::Leapfrog, 3.4, 4.6},
                            {Integrator::Yoshida4, 12, 20}};
  for (const System& system : systems) {
    StepSettings fine;
    fine.Formula = system.Formula;
    fine.Scheme = Integrator::Yoshida4;
    const SimulationState reference =
        RunFor(system.Make(), fine, system.ReferenceDt, system.Time).End;
    for (const Scheme& scheme : schemes) {
      const Extended dt = system.Dt[static_cast<int>(scheme.Kind)];
      SCOPED_TRACE(std::string(system.Name) + ", " + IntegratorName(scheme.Kind));
      StepSettings settings;
      settings.Formula = system.Formula;
      settings.Scheme = scheme.Kind;
      const Measured coarse = RunFor(system.Make(), settings, dt, system.Time);
      const Measured half = RunFor(system.Make(), settings, dt / 2, system.Time);
      const double energyRatio = static_cast<double>(coarse.LargestError / half.LargestError);
      const double pathRatio =
          static_cast<double>(Distance(coarse.End, reference) / Distance(half.End, reference));
      std::printf("%s, %s: energy %.3Le -> %.3Le (%.2f), path %.3Le -> %.3Le (%.2f)\n", system.Name,
                  IntegratorName(scheme.Kind), coarse.LargestError, half.LargestError, energyRatio,
                  Distance(coarse.End, reference), Distance(half.End, reference), pathRatio);
      EXPECT_GT(half.LargestError, 1e-15L);  // well above round-off (1e-19 a step)
      EXPECT_GE(energyRatio, scheme.Low);
      EXPECT_LE(energyRatio, scheme.High);
      EXPECT_GE(pathRatio, scheme.Low);
      EXPECT_LE(pathRatio, scheme.High);
    }
  }
}

}  // namespace
}  // namespace orbenza::analysis
