#pragma once
// How the energy error of a run follows the time step. A step moves the
// velocity first and then the position with the new velocity (semi-implicit
// Euler, of first order), so the energy error grows in proportion to Dt. The
// documentation shows it for an eccentric bound pair, built here.

#include <cstdint>

#include "analysis/Outcome.h"
#include "dynamics/StepSettings.h"
#include "state/SimulationState.h"

namespace orbenza::analysis {

// Slots 1 and 2 with A = B = 1 (C 5, D 10, F 15) at x = -0.5 and +0.5, moving
// at -0.3 and +0.3 along y, time step `dt`, annihilation off: under E in
// gravon mode an eccentric bound pair (closest approach 0.55).
SimulationState EccentricPair(Extended dt);

// The largest |(E - E0) / |E0|| over `steps` steps of `state` under
// `settings`, step 0 included, as `orbenza-cli run --summary` gives it
// (max_relative_error); a fault of a step or of an energy gives its name.
Outcome<Extended> MaxRelativeEnergyError(SimulationState state, const StepSettings& settings,
                                         std::int64_t steps);

}  // namespace orbenza::analysis
