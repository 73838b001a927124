#pragma once
// The equilibrium distances of a pair as values (found by FindEquilibria,
// Equilibria.h).

#include <optional>
#include <string>
#include <vector>

#include "state/Extended.h"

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

}  // namespace orbenza::analysis
