/*
 * Carries one count through successive engine steps, rereading the host's settings each time so
 * changed controls apply from the next step.
 */
#include "dynamics/RunLoop.h"

namespace orbenza {

void RunLoop(SimulationState& state, StepEngine& engine, RunHost& host, std::int32_t startCount) {
  std::int32_t count = startCount;
  do {
    const StepSettings settings = host.CurrentSettings();
    engine.Step(state, settings, count);
    host.AfterStep();
  } while (!state.Stopped);
}

}  // namespace orbenza
