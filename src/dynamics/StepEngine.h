#pragma once
// One integration step.

#include <cstdint>
#include <memory>

#include "dynamics/StepSettings.h"
#include "state/SimulationState.h"

namespace orbenza {

// Performs steps. Owns a fixed pool of worker threads (0 = default: the
// hardware threads the process may use, AvailableHardwareThreads; a request
// above 64 gets 64) that share the integration
// pass of each step and are joined before its commit. A requested count is
// used for every step; by default each step takes as many of the pool's
// threads as its formula and present slots are worth (ThreadChoice.h), one
// for a small system, and the others sleep. Every slot's sums are
// taken over ascending j by one thread, so the result does not depend on the
// number of threads. The values are bit for bit those of the law evaluated as
// written, three passes per step.
//
// Under Leapfrog and Yoshida4 the engine keeps the law's last evaluation and
// uses it as the next step's first one only while the positions, presence,
// parameters and formula settings are bit for bit those it was made from, so
// an edit, a load, a settings change or an annihilation between two steps
// makes it evaluate afresh; the results never depend on whether it kept one.
class StepEngine {
 public:
  explicit StepEngine(int threads = 0);
  ~StepEngine();
  StepEngine(const StepEngine&) = delete;
  StepEngine& operator=(const StepEngine&) = delete;

  // One step: increments `count`, integrates, commits, annihilates, and stores
  // `count` into state.TimeCounter. On an arithmetic fault of any evaluation
  // the scheme makes throws FloatingPointError naming the first faulting
  // operation in the written order of the evaluation, before the commit: X..Uz, Present and TimeCounter stay as
  // after the last complete step and the working copies are reset to them.
  // Allocates nothing. Any Dt is accepted, zero and negative included.
  void Step(SimulationState& state, const StepSettings& settings, std::int32_t& count);

  // The size of the pool: the most threads a step takes.
  int Threads() const;
  // The size of the pool of StepEngine(threads), without making one.
  static int PoolSize(int threads);
  // The threads the last step took (1 before the first step).
  int LastStepThreads() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace orbenza
