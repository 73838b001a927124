/*
 * Advances a simulation state step by step for Python callers while the GIL is released, and
 * reports how far it got and why it stopped. PerformSteps drives the loop: the engine steps the
 * state, removed pairs are noted, the observer is told, a frame may be recorded, and only then may
 * signals and progress run. The state and the event list belong to the caller and are changed in
 * place. Faults and Python exceptions are returned in the outcome rather than thrown, so the
 * caller can raise them once it holds the GIL again.
 */
#include "Stepping.h"

#include "dynamics/StepRules.h"
#include "state/Errors.h"

namespace orbenza::python {

namespace {

// Decides when to look at the clock, and so at pending signals and progress:
// every 16 steps the clock, every 50 ms the signals, every 100 ms the progress.
class SignalPacer {
 public:
  using Clock = std::chrono::steady_clock;

  // After each step: whether signals, and whether progress, are due.
  struct Due {
    bool Signals = false;
    bool Progress = false;
  };
  Due Step() {
    Due due;
    // Steps 1 to 15 return with nothing due and step 16 reads the clock. With steps of 10 ms a
    // look comes every 160 ms, so the intervals are lower bounds, not a fixed rate.
    if (++steps_ % kStepsPerLook != 0) return due;
    const auto now = Clock::now();
    if (now >= nextSignals_) {
      // Counted from now rather than from the missed deadline, so a late look is not followed by a
      // burst of catch-up calls.
      nextSignals_ = now + kSignalInterval;
      due.Signals = true;
    }
    if (now >= nextProgress_) {
      nextProgress_ = now + kProgressInterval;
      due.Progress = true;
    }
    return due;
  }

 private:
  static constexpr int kStepsPerLook = 16;
  static constexpr auto kSignalInterval = std::chrono::milliseconds(50);
  static constexpr auto kProgressInterval = std::chrono::milliseconds(100);
  std::int64_t steps_ = 0;
  Clock::time_point nextSignals_ = Clock::now() + kSignalInterval;
  Clock::time_point nextProgress_ = Clock::now() + kProgressInterval;
};

// The pairs of the step just done: the same pass again, on a copy of the state
// whose Present flags are those before the step.
void NoteAnnihilations(const SimulationState& state, const SlotArray<std::uint8_t>& before,
                       std::vector<AnnihilationEvent>& events) {
  SimulationState replay = state;
  // Only the flags go back. The positions stay those after the step, so the pass meets the same
  // pairs again and the callback can name them.
  replay.Table.Present = before;
  AnnihilationPass(replay, [&](int i, int j) {
    events.push_back({state.TimeCounter, static_cast<std::int32_t>(i),
                      static_cast<std::int32_t>(j)});
  });
}

}  // namespace

bool CallerRunsSignalHandlers() {
  py::module_ threading = py::module_::import("threading");
  return threading.attr("current_thread")().is(threading.attr("main_thread")());
}

void FrameBuffers::Add(const SimulationState& state) {
  const ParticleTable& t = state.Table;
  const std::int64_t f = Count++;
  Steps[f] = state.TimeCounter;
  // Velocities and Present must be set whenever Positions is, as only Positions is tested.
  if (Positions != nullptr) {
    // With 60 slots, frame 2 starts at element 2 * 60 * 3 = 360, and its slot 1 has its flag at 2
    // * 60 + 1 - 1 = 120.
    long double* p = Positions + f * kSlotCount * 3;
    long double* u = Velocities + f * kSlotCount * 3;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
      *p++ = t.X[slot];
      *p++ = t.Y[slot];
      *p++ = t.Z[slot];
      *u++ = t.Ux[slot];
      *u++ = t.Uy[slot];
      *u++ = t.Uz[slot];
      Present[f * kSlotCount + slot - 1] = state.IsPresent(slot);
    }
  }
}

SteppingOutcome PerformSteps(SimulationState& state, StepEngine& engine,
                             const StepSettings& settings, std::int64_t steps,
                             std::int64_t every, FrameBuffers* frames, RunObserver* observer,
                             std::vector<AnnihilationEvent>& events, bool signals,
                             py::handle progress) {
  SteppingOutcome outcome;
  // The null test comes first because the default handle is null. Neither test needs the GIL,
  // which is not held here.
  const bool reports = progress && !progress.is_none();
  SignalPacer pacer;
  auto record = [&] {
    if (frames == nullptr) return;
    frames->Add(state);
    if (observer != nullptr) observer->AtFrame(state);
  };
  record();
  std::int32_t count = state.TimeCounter;
  SlotArray<std::uint8_t> before;
  while (outcome.Done < steps) {
    const bool annihilation = state.AnnEnabled != 0;
    if (annihilation) before = state.Table.Present;
    try {
      // A throw skips the increment of Done, so a fault in the first step gives Done 0 and
      // FaultStep 1.
      engine.Step(state, settings, count);
    } catch (const FloatingPointError& error) {
      outcome.Fault = error.what();
      outcome.FaultStep = outcome.Done + 1;
      break;
    }
    ++outcome.Done;
    // Equal flags mean that no pair was removed, which spares most steps the copy and second pass
    // of NoteAnnihilations.
    if (annihilation && !(state.Table.Present == before)) NoteAnnihilations(state, before, events);
    if (observer != nullptr) observer->AfterStep(state);
    if (outcome.Done % every == 0) record();
    if (observer != nullptr) {
      if (auto reason = observer->StopReason()) {  // the step is complete and recorded
        outcome.Fault = std::move(reason);
        outcome.FaultStep = outcome.Done;
        break;
      }
    }
    const SignalPacer::Due due = pacer.Step();
    if ((signals && due.Signals) || (reports && due.Progress)) {
      py::gil_scoped_acquire gil;
      if (signals && due.Signals && PyErr_CheckSignals() != 0) {
        // Takes over the Python error that the handler has just set, so it must run while the GIL
        // is held.
        outcome.Interrupt.emplace();
        break;
      }
      if (reports && due.Progress) {
        try {
          progress(outcome.Done, steps);
        } catch (py::error_already_set& error) {
          outcome.Interrupt.emplace(std::move(error));
          break;
        }
      }
    }
  }
  // For 10 steps with `every` 4 the frames are 0, 4, 8 and then 10. When Done is a multiple of
  // `every`, 0 included, that frame is already recorded. `every` must not be 0, as it divides.
  if (outcome.Done % every != 0) record();  // the last complete step
  return outcome;
}

}  // namespace orbenza::python
