#pragma once
// The one builder of test particles.

#include "state/SimulationState.h"

namespace orbenza::testing {

// Makes `slot` (1..60) present at (x, y, z) with velocity (ux, uy, uz). The
// parameters and the working and drawing copies are left as they are.
inline void PlaceParticle(SimulationState& state, int slot, Extended x, Extended y, Extended z,
                          Extended ux = 0, Extended uy = 0, Extended uz = 0) {
  ParticleTable& t = state.Table;
  t.Present[slot] = 1;
  t.X[slot] = x;
  t.Y[slot] = y;
  t.Z[slot] = z;
  t.Ux[slot] = ux;
  t.Uy[slot] = uy;
  t.Uz[slot] = uz;
}

// The five parameters of `slot`.
inline void SetParameters(SimulationState& state, int slot, Extended A, Extended B, Extended C,
                          Extended D, Extended F) {
  ParticleTable& t = state.Table;
  t.A[slot] = A;
  t.B[slot] = B;
  t.C[slot] = C;
  t.D[slot] = D;
  t.F[slot] = F;
}

}  // namespace orbenza::testing
