/*
 * Supplies the velocity factor and runs the annihilation pass with a callback that does nothing.
 */
#include "dynamics/StepRules.h"

namespace orbenza {

Extended CoolFactor(bool cool) { return cool ? 0.99L : 1.0L; }

void Annihilate(SimulationState& state) {
  AnnihilationPass(state, [](int, int) {});
}

}  // namespace orbenza
