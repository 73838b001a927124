#pragma once
// Equilibrium distances of a pair: where the interaction changes sign.

#include <optional>
#include <string>
#include <vector>

#include "analysis/PairLaw.h"

namespace orbenza::analysis {

enum class EquilibriumKind {
  Stable,    // pushes apart below the distance and pulls together above it
  Unstable,  // pulls together below it and pushes apart above it
};

struct Equilibrium {
  // The interaction changes sign between Below and Above, two adjacent
  // extended values (or Below == Above == R where it is exactly zero).
  Extended Below = 0, Above = 0;
  Extended R = 0;  // of Below and Above the one with the smaller |interaction|
  EquilibriumKind Kind = EquilibriumKind::Stable;
};

struct EquilibriumSearch {
  std::vector<Equilibrium> Found;  // ascending in r
  // The first distance whose evaluation faulted, and the fault; no sign change
  // is looked for across it.
  std::optional<Extended> FaultAt;
  std::string Fault;
};

// Every sign change of the interaction between consecutive distances of
// `grid` (ascending), refined by bisection. A change within one interval is
// found once; two zeros inside one interval are not seen, so the grid should be
// fine enough. Grid points where the interaction is exactly zero count as
// equilibria when the sign differs on their two sides. NaN values break the
// search like faults, without being named.
EquilibriumSearch FindEquilibria(PairLaw& law, const std::vector<Extended>& grid);

const char* KindName(EquilibriumKind kind);  // "stable", "unstable"

}  // namespace orbenza::analysis
