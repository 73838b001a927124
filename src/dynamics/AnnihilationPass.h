#pragma once
// The annihilation pass after a step's commit, with a callback for each pair it
// removes; Annihilate is this pass with no callback.

#include <cmath>

#include "state/SimulationState.h"

namespace orbenza {

// For i, then j, ascending over slots 1..SlotCount: a pair with i != j, both
// present at the moment of the test, exactly one of them odd, and every
// coordinate differing by less than AnnDistance (strictly) loses both Present
// flags, and removed(i, j) is called. The caller tests AnnEnabled.
template <typename OnPair>
void AnnihilationPass(SimulationState& state, OnPair&& removed) {
  ParticleTable& t = state.Table;
  const int count = state.SlotCount < kSlotCount ? state.SlotCount : kSlotCount;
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
