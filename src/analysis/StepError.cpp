/*
 * Builds a symmetric two-slot start and steps a state while tracking its largest relative energy
 * error. Each round measures first, then steps and updates the ledger for the next measurement.
 * The first fault ends the run and replaces the maximum.
 */
#include "analysis/StepError.h"

#include <cmath>

#include "analysis/Diagnostics.h"
#include "analysis/EnergyError.h"
#include "dynamics/StepEngine.h"
#include "state/DefaultParameters.h"
#include "state/Errors.h"

namespace orbenza::analysis {

SimulationState EccentricPair(Extended dt) {
  SimulationState state;
  state.SlotCount = kSlotCount;
  state.Dt = dt;
  state.AnnDistance = kDefaultAnnDistance;
  ParticleTable& t = state.Table;
  for (int slot : {1, 2}) {
    const Extended side = slot == 1 ? -1 : 1;
    t.Present[slot] = 1;
    SetDefaultParameters(t, slot);
    t.X[slot] = side * 0.5L;
    t.Uy[slot] = side * 0.3L;
    t.AlignCopies(slot);
  }
  return state;
}

// `state` is a copy, so the caller's start is not advanced.
Outcome<Extended> MaxRelativeEnergyError(SimulationState state, const StepSettings& settings,
                                         std::int64_t steps) {
  EnergyLedger ledger(state, settings.Formula);
  Diagnoser diagnose;
  Extended largest = 0;
  StepEngine engine(1);
  std::int32_t count = state.TimeCounter;
  for (std::int64_t done = 0;; ++done) {
    const Outcome<Extended> error = ledger.RelativeError(diagnose(state, settings.Formula).Total);
    if (!error.Ok()) return error;
    largest = std::fmax(largest, std::fabs(*error.Value));
    // Tested after measuring: steps = 2 measures states 0, 1 and 2. `steps` must not be negative.
    if (done == steps) return Outcome<Extended>::Of(largest);
    try {
      engine.Step(state, settings, count);
    } catch (const FloatingPointError& fault) {
      return Outcome<Extended>::Failed(fault.what());
    }
    // Without this, energy carried away by removed slots would count as error.
    ledger.AfterStep(state, settings.Formula);
  }
}

}  // namespace orbenza::analysis
