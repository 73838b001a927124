#pragma once
// The two rules a step applies besides the law: the cooling factor of the
// velocities and the removal of annihilating pairs.

#include "state/Extended.h"
#include "state/SimulationState.h"

namespace orbenza {

// 0.99 while "Cool" is ticked, 1 otherwise.
Extended CoolFactor(bool cool);

// Removes annihilating pairs after a step's commit: for i, then j, ascending,
// i != j, both present at the moment of the test, exactly one of them odd, and
// every coordinate differing by less than AnnDistance (strictly). The caller
// tests AnnEnabled.
void Annihilate(SimulationState& state);

}  // namespace orbenza
