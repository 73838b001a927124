#pragma once
// The configuration the step benchmarks share: 60 present slots on a slightly
// jittered lattice of spacing 1.1 (no pair closer than about 0.9) with small
// velocities, the working copies aligned with them.

#include "state/SimulationState.h"

namespace orbenza::bench {

// Fills slots 1..60 of `t`. Shared parameters: A 1, B 1, C 5, D 10, F 15 in
// every slot; otherwise, with u = (slot - 1) / 60: A 0.8 + 0.4u, B 0.8 + 0.7u,
// C 4 + 2u, D 9 + 2u, F 14 + 2u.
inline void FillLattice(ParticleTable& t, bool sharedParameters) {
  for (int i = 1; i <= kSlotCount; ++i) {
    const int n = i - 1;
    const Extended jitter = static_cast<Extended>((n * 37) % 11) / 100;
    t.Present[i] = 1;
    t.X[i] = t.NextX[i] = 1.1L * (n % 4) + jitter;
    t.Y[i] = t.NextY[i] = 1.1L * ((n / 4) % 4) - jitter;
    t.Z[i] = t.NextZ[i] = 1.1L * (n / 16) + jitter / 2;
    const Extended v = static_cast<Extended>(n % 7) / 10 - 0.3L;
    t.Ux[i] = t.NextUx[i] = v;
    t.Uy[i] = t.NextUy[i] = -v;
    t.Uz[i] = t.NextUz[i] = v / 2;
    if (sharedParameters) {
      t.A[i] = 1, t.B[i] = 1, t.C[i] = 5, t.D[i] = 10, t.F[i] = 15;
    } else {
      const Extended u = static_cast<Extended>(n) / kSlotCount;
      t.A[i] = 0.8L + 0.4L * u;
      t.B[i] = 0.8L + 0.7L * u;
      t.C[i] = 4 + 2 * u;
      t.D[i] = 9 + 2 * u;
      t.F[i] = 14 + 2 * u;
    }
  }
}

}  // namespace orbenza::bench
