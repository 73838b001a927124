#pragma once
// The steps of a Python run, done without the GIL: frames recorded into
// buffers allocated beforehand, annihilated pairs noted, the interpreter's
// signal handlers given a chance between steps (so Ctrl+C stops a run with the
// last complete step kept), and a fault ending the run.

#include <pybind11/pybind11.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dynamics/StepEngine.h"

namespace orbenza::python {

namespace py = pybind11;

// A pair removed by annihilation at the end of step `Step`, slots numbered 1..60
// in the order the pass tests them.
struct AnnihilationEvent {
  std::int64_t Step;
  std::int32_t First;
  std::int32_t Second;
};

// Where recorded frames go: arrays of Capacity frames (null when not recorded).
// Positions and velocities are [frame][slot 0..59][axis x, y, z].
struct FrameBuffers {
  std::int64_t* Steps = nullptr;
  long double* Positions = nullptr;
  long double* Velocities = nullptr;
  bool* Present = nullptr;
  std::int64_t Capacity = 0;
  std::int64_t Count = 0;

  void Add(const SimulationState& state);
};

// Follows a run without the GIL: after every complete step, and at every
// recorded frame (after AfterStep for frames after a step).
class RunObserver {
 public:
  virtual ~RunObserver() = default;
  virtual void AfterStep(const SimulationState& state) = 0;
  virtual void AtFrame(const SimulationState& state) = 0;
  // Asked after AfterStep: a reason ends the run at that step, as a fault.
  virtual std::optional<std::string> StopReason() const { return std::nullopt; }
};

struct SteppingOutcome {
  std::int64_t Done = 0;                         // complete steps performed
  std::optional<std::string> Fault;              // the fault that ended the run
  std::int64_t FaultStep = 0;                    // the step it names (Done + 1 for a
                                                 // floating-point fault, Done for a stop)
  std::optional<py::error_already_set> Interrupt;  // raised by a signal handler
};

// Whether the calling thread (holding the GIL) is Python's main thread, the one
// that runs signal handlers: PerformSteps' `signals` for it.
bool CallerRunsSignalHandlers();

// Performs up to `steps` steps on `state` (GIL released by the caller). The
// state before the first step is frame 0 when `frames` is given, then every
// `every`-th step and the last complete step (whether the run ends after its
// `steps`, at a fault or at a signal): at most steps / every + 2 frames. A
// fault leaves the state as after the last complete step.
// With `signals` (the caller is Python's main thread, the only one that runs
// signal handlers) the GIL is taken every 50 ms or so to run them; an
// exception they raise ends the run after the step in progress. A `progress`
// callable (a null handle or None for none) is called with the GIL as
// progress(done, steps) between steps, at most every 0.1 s; an exception it
// raises ends the run as a signal's does.
SteppingOutcome PerformSteps(SimulationState& state, StepEngine& engine,
                             const StepSettings& settings, std::int64_t steps,
                             std::int64_t every, FrameBuffers* frames, RunObserver* observer,
                             std::vector<AnnihilationEvent>& events, bool signals,
                             py::handle progress = {});

}  // namespace orbenza::python
