#pragma once
// The two rules a step applies besides the law: the cooling factor of the
// velocities and the removal of annihilating pairs.

#include <cmath>

#include "state/Extended.h"
#include "state/SimulationState.h"
#include "state/SlotRange.h"

namespace orbenza {

// 0.99 while "Cool" is ticked, 1 otherwise.
Extended CoolFactor(bool cool);

// Removes annihilating pairs after a step's commit: for i, then j, ascending,
// i != j, both present at the moment of the test, exactly one of them odd, and
// every coordinate differing by less than AnnDistance (strictly). The caller
// tests AnnEnabled.
void Annihilate(SimulationState& state);

// Annihilate, calling removed(i, j) for each pair as it removes it.
template <typename OnPair>
void AnnihilationPass(SimulationState& state, OnPair&& removed) {
  ParticleTable& t = state.Table;
  const int count = UsedSlots(state);
  const Extended limit = state.AnnDistance;
  for (int i = 1; i <= count; ++i) {
    for (int j = 1; j <= count; ++j) {
      if (i == j || t.Present[j] == 0 || t.Present[i] == 0) continue;
      if ((i - j) % 2 == 0) continue;
      if (std::fabs(t.X[j] - t.X[i]) < limit && std::fabs(t.Y[j] - t.Y[i]) < limit &&
          std::fabs(t.Z[j] - t.Z[i]) < limit) {
        t.Present[j] = 0;
        t.Present[i] = 0;
        removed(i, j);
      }
    }
  }
}

}  // namespace orbenza
