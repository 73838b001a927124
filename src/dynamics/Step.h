#pragma once
// One integration step and the run loop.

#include <cstdint>

#include "dynamics/Interaction.h"

namespace orbenza {

// The window's run controls as read at the start of a step.
struct StepSettings {
  FormulaSettings Formula;
  bool Cool = false;  // "Cool" ticked: CoolFactor 0.99, else 1
};

Extended CoolFactor(bool cool);

// Performs steps. Owns its worker threads (0 = default: hardware threads, at most 8).
class StepEngine {
 public:
  explicit StepEngine(int threads = 0);
  ~StepEngine();
  StepEngine(const StepEngine&) = delete;
  StepEngine& operator=(const StepEngine&) = delete;

  // One step: increments `count`, integrates, commits, annihilates, and stores
  // `count` into state.TimeCounter. On an arithmetic fault throws
  // FloatingPointError before the commit: X..Uz, Present and TimeCounter stay as
  // after the last complete step and the working copies are reset to them.
  void Step(SimulationState& state, const StepSettings& settings, std::int32_t& count);

  int Threads() const;

 private:
  struct Impl;
  Impl* impl_;
};

// The window's part of a run: read the controls, and after each step redraw,
// refill the listing and let pending events run (which may set state.Stopped).
class RunHost {
 public:
  virtual ~RunHost() = default;
  virtual StepSettings CurrentSettings() = 0;
  virtual void AfterStep() = 0;
};

// Steps until state.Stopped is true after a step; at least one step. The step
// count starts at `startCount`. A FloatingPointError leaves the loop.
void RunLoop(SimulationState& state, StepEngine& engine, RunHost& host, std::int32_t startCount);

}  // namespace orbenza
