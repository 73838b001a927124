#pragma once
// Small builders of particle configurations for the dynamics tests.

#include <cstring>

#include "state/SimulationState.h"
#include "support/Particles.h"

namespace orbenza::testing {

// 60 empty slots, Dt 0.001, annihilation off.
inline SimulationState EmptyState() {
  SimulationState state;
  state.SlotCount = kSlotCount;
  state.Dt = 0.001L;
  state.AnnDistance = 0.01L;
  state.AnnEnabled = 0;
  state.Stopped = true;
  return state;
}

// Puts a particle into `slot` at (x, y, z) at rest with the given parameters;
// the working copies equal the committed values.
inline void Place(SimulationState& state, int slot, Extended x, Extended y = 0, Extended z = 0,
                  Extended A = 1, Extended B = 1, Extended C = 5, Extended D = 10,
                  Extended F = 15) {
  PlaceParticle(state, slot, x, y, z);
  SetParameters(state, slot, A, B, C, D, F);
  ParticleTable& t = state.Table;
  t.NextX[slot] = x;
  t.NextY[slot] = y;
  t.NextZ[slot] = z;
  t.NextUx[slot] = t.NextUy[slot] = t.NextUz[slot] = 0;
}

inline void SetVelocity(SimulationState& state, int slot, Extended ux, Extended uy = 0,
                        Extended uz = 0) {
  ParticleTable& t = state.Table;
  t.Ux[slot] = t.NextUx[slot] = ux;
  t.Uy[slot] = t.NextUy[slot] = uy;
  t.Uz[slot] = t.NextUz[slot] = uz;
}

// The 80 bits of an extended value (the padding of its storage is ignored).
inline bool SameBits(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }

// Every per-slot value that a step writes, compared bit for bit.
inline bool SameDynamics(const SimulationState& a, const SimulationState& b) {
  const ParticleTable& s = a.Table;
  const ParticleTable& t = b.Table;
  if (a.TimeCounter != b.TimeCounter) return false;
  for (int i = 1; i <= kSlotCount; ++i) {
    if (s.Present[i] != t.Present[i]) return false;
    const Extended lhs[] = {s.X[i],      s.Y[i],      s.Z[i],     s.Ux[i],    s.Uy[i],
                            s.Uz[i],     s.NextX[i],  s.NextY[i], s.NextZ[i], s.NextUx[i],
                            s.NextUy[i], s.NextUz[i], s.DrawX[i], s.DrawY[i], s.DrawZ[i]};
    const Extended rhs[] = {t.X[i],      t.Y[i],      t.Z[i],     t.Ux[i],    t.Uy[i],
                            t.Uz[i],     t.NextX[i],  t.NextY[i], t.NextZ[i], t.NextUx[i],
                            t.NextUy[i], t.NextUz[i], t.DrawX[i], t.DrawY[i], t.DrawZ[i]};
    for (int k = 0; k < 15; ++k)
      if (!SameBits(lhs[k], rhs[k])) return false;
  }
  return true;
}

}  // namespace orbenza::testing
