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

// 0.99 while "Cool" is ticked, 1 otherwise.
Extended CoolFactor(bool cool);

// Removes annihilating pairs after a step's commit: for i, then j, ascending,
// i != j, both present at the moment of the test, exactly one of them odd, and
// every coordinate differing by less than AnnDistance (strictly). The caller
// tests AnnEnabled.
void Annihilate(SimulationState& state);

// Performs steps. Owns a fixed pool of worker threads (0 = default: hardware
// threads, at most 8; a request above 64 gets 64) that share the integration
// pass of each step and are joined before its commit; every slot's sums are
// taken over ascending j by one thread, so the result does not depend on the
// number of threads. The values are bit for bit those of the law evaluated as
// written, three passes per step.
class StepEngine {
 public:
  explicit StepEngine(int threads = 0);
  ~StepEngine();
  StepEngine(const StepEngine&) = delete;
  StepEngine& operator=(const StepEngine&) = delete;

  // One step: increments `count`, integrates, commits, annihilates, and stores
  // `count` into state.TimeCounter. On an arithmetic fault throws
  // FloatingPointError naming the first faulting operation in the written order
  // of the evaluation, before the commit: X..Uz, Present and TimeCounter stay as
  // after the last complete step and the working copies are reset to them.
  // Allocates nothing. Any Dt is accepted, zero and negative included.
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
// count starts at `startCount`; the settings are read from the host at the start
// of every step, AfterStep runs after every step. A FloatingPointError leaves the
// loop (and reaches the caller) with the state as after the last complete step.
void RunLoop(SimulationState& state, StepEngine& engine, RunHost& host, std::int32_t startCount);

}  // namespace orbenza
