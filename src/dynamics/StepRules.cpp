#include "dynamics/StepRules.h"

#include <cmath>

namespace orbenza {

Extended CoolFactor(bool cool) { return cool ? 0.99L : 1.0L; }

void Annihilate(SimulationState& state) {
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
      }
    }
  }
}

}  // namespace orbenza
