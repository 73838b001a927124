#pragma once
// The quantities of a configuration that users of N-body programs check
// first, as values (computed by Diagnostics.h).

#include "analysis/Outcome.h"
#include "state/Extended.h"

namespace orbenza::analysis {

struct Vector3 {
  Extended X = 0, Y = 0, Z = 0;
};

struct Diagnostics {
  int Present = 0;                  // present slots
  Outcome<Extended> Kinetic;        // 1/2 sum |u|^2
  // Over present pairs i < j: -k (A[j] phi_j(r) + A[i] phi_i(r)) / 2, the
  // exact pair potential when the two slots' parameters are equal, the mean of
  // the two one-sided values otherwise. Zero with fewer than two slots.
  Outcome<Extended> Potential;
  Outcome<Extended> Total;          // Kinetic + Potential
  Outcome<Vector3> Momentum;        // sum u
  Outcome<Vector3> AngularMomentum; // sum r x u, about the origin
  Outcome<Vector3> CentreOfMass;    // mean position; not applicable without slots
  // Smallest distance between two present slots (the law's distance) and the
  // pair, lowest i then j on a tie; not applicable below two slots (slots 0).
  Outcome<Extended> MinDistance;
  int MinSlotI = 0, MinSlotJ = 0;
};

}  // namespace orbenza::analysis
