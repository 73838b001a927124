#pragma once
// Equilibrium distances of a pair: where the interaction changes sign.

#include <vector>

#include "analysis/EquilibriumValues.h"
#include "analysis/PairLaw.h"

namespace orbenza::analysis {

// Every sign change of the interaction between consecutive distances of
// `grid` (ascending), refined by bisection. A change within one interval is
// found once; two zeros inside one interval are not seen, so the grid should be
// fine enough. Grid points where the interaction is exactly zero count as
// equilibria when the sign differs on their two sides. NaN values break the
// search like faults, without being named.
EquilibriumSearch FindEquilibria(PairLaw& law, const std::vector<Extended>& grid);

const char* KindName(EquilibriumKind kind);  // "stable", "unstable"

}  // namespace orbenza::analysis
