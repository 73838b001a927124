/*
 * Looks for NaN in the positions and velocities of present slots; infinities do not count, and
 * after a hit the remaining tests are short-circuited.
 */
#include "dynamics/NotANumber.h"

#include <cmath>

#include "state/SlotRange.h"

namespace orbenza {

bool HoldsNotANumber(const SimulationState& state) {
  const ParticleTable& t = state.Table;
  bool found = false;
  ForEachPresentSlot(state, [&](int s) {
    found = found || std::isnan(t.X[s]) || std::isnan(t.Y[s]) || std::isnan(t.Z[s]) ||
            std::isnan(t.Ux[s]) || std::isnan(t.Uy[s]) || std::isnan(t.Uz[s]);
  });
  return found;
}

}  // namespace orbenza
