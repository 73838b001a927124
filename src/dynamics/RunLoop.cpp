#include "dynamics/AnnihilationPass.h"
#include "dynamics/Step.h"

namespace orbenza {

Extended CoolFactor(bool cool) { return cool ? 0.99L : 1.0L; }

void Annihilate(SimulationState& state) {
  AnnihilationPass(state, [](int, int) {});
}

void RunLoop(SimulationState& state, StepEngine& engine, RunHost& host, std::int32_t startCount) {
  std::int32_t count = startCount;
  do {
    const StepSettings settings = host.CurrentSettings();
    engine.Step(state, settings, count);
    host.AfterStep();
  } while (!state.Stopped);
}

}  // namespace orbenza
