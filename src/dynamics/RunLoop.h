#pragma once
// The run loop: steps until the window stops it.

#include <cstdint>

#include "dynamics/StepEngine.h"

namespace orbenza {

// The window's part of a run: read the controls, and after each step redraw,
// refill the listing and let pending events run (which may set state.Stopped).
class RunHost {
 public:
  virtual ~RunHost() = default;
  virtual StepSettings CurrentSettings() = 0;
  virtual void AfterStep() = 0;
};

// Steps until state.Stopped is true after a step; at least one step. The step
// count starts at `startCount`; the settings are read from the host at the start
// of every step, AfterStep runs after every step. A FloatingPointError leaves the
// loop (and reaches the caller) with the state as after the last complete step.
void RunLoop(SimulationState& state, StepEngine& engine, RunHost& host, std::int32_t startCount);

}  // namespace orbenza
