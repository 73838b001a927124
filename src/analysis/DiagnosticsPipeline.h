#pragma once
// Diagnoses the steps of a run beside it, for the diagnostics window and for
// `run --diagnostics` alike: each step's particle table is packed into a queue
// on the run's thread, worker threads unpack the copies and run Diagnose on
// them (or take the values the next step gave, below) and hand the results, in
// step order, to the sink, with the copy they were taken from. The run only pays for the copy; the workers are woken once
// a few steps wait (a wake-up per step would cost a small system more than its
// diagnosis), and when every place in the queue is taken, the run's thread
// diagnoses the oldest waiting copy itself, so no step is ever left out and the
// queue never grows. A step can also be held for the step after it, whose
// engine takes the quantities of the state it starts from at the cost of a
// few multiplications per pair (StepEngine::StartQuantities): Attach gives
// the held step those values, checked to be of its very state, and the
// workers only hand it over. A fault of the sink comes back to the run's
// thread. Standard C++ only.

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "analysis/DiagnosedCopy.h"
#include "analysis/Diagnostics.h"
#include "analysis/WorkQueue.h"
#include "dynamics/StepEngine.h"

namespace orbenza::analysis {

class DiagnosticsPipeline {
 public:
  // What a step is submitted for: its diagnosis, or only its state (for an
  // energy ledger that must see every step at which slots were removed).
  enum class Wanted { Values, StateOnly };
  struct Entry {
    std::int64_t Step = 0;
    FormulaSettings Formula;
    Wanted What = Wanted::Values;
    // Of the step's state: the slot count, Dt, the presence, and the
    // parameters, positions and velocities of the slots present at this step
    // or at the step submitted before; the rest unset or stale.
    SimulationState State;
    Diagnostics Values;  // Diagnose(State, Formula) when What is Values, else stale
    // The values are the next step's start values rather than a diagnosis.
    bool FromNextStep = false;
    // What Prepare made of the values beside the run, for the sink.
    std::string Text[2];
  };
  using Sink = std::function<void(const Entry&)>;
  // Called on the diagnosing thread once a step's values are known, out of
  // step order and on several threads at once: what of the sink's work needs
  // no other step (the text of the values).
  using Prepare = std::function<void(Entry&)>;

  // `workers` threads (at least 1) and `depth` places in the queue (at least 2).
  // The sink is called once per step, in step order and one call at a time, on
  // a worker or on the thread that calls Submit and Drain (when it diagnoses a
  // step itself); it must guard what it shares with that thread. An exception
  // from the sink is thrown again by the next Submit or Drain.
  DiagnosticsPipeline(int workers, std::size_t depth, Sink sink, Prepare prepare = {});
  ~DiagnosticsPipeline();
  DiagnosticsPipeline(const DiagnosticsPipeline&) = delete;
  DiagnosticsPipeline& operator=(const DiagnosticsPipeline&) = delete;

  // Queues the state after `step` (what Entry::State keeps of it). With
  // `engine`, the engine that steps the run: a step still held first takes
  // the start values of that engine's last step (Attach), and this one (for
  // Values) is held for the engine's next step instead of a worker's
  // diagnosis; such steps are passed to the workers a few at a time, under
  // one lock (Drain, Release and Idle pass them at once). Without, a step
  // still held is diagnosed by a worker first, and the step is passed now.
  void Submit(const SimulationState& state, const FormulaSettings& formula, std::int64_t step,
              Wanted what = Wanted::Values, const StepEngine* engine = nullptr);
  // After the step that followed the held one: its values are the engine's
  // start values when that step started from the held state under its
  // formula (StepEngine::StartedFrom); otherwise a worker diagnoses it.
  // Nothing when no step is held.
  void Attach(const StepEngine& engine);
  // The held step, if any, is diagnosed by a worker.
  void Release();
  // Whether a step is held for Attach.
  bool Holding() const;
  // Wakes a worker for the steps that wait for a batch; with `all`, also
  // releases a held step and waits for (and helps with) every queued step, until the sink has returned for
  // the last of them.
  void Drain(bool all);
  // Forgets every queued step without handing it over; returns once no sink
  // call is under way.
  void Clear();
  // Whether every step submitted has been handed to the sink.
  bool Idle();
  // Holding, Attach, Release, Submit, Drain and Clear are called by one thread.

  int Workers() const { return threads_.Count(); }

 private:
  // Held: queued, waiting for Attach; never claimed.
  enum class Phase { Free, Held, Waiting, Working, Done };
  // Waiting places a worker takes up at once, at most.
  static constexpr std::size_t kClaimBatch = 32;
  // Ready places handed to the sink per lock, at most.
  static constexpr std::size_t kHandBatch = 64;
  struct Place {
    Phase State = Phase::Free;
    // Packed by the submitting thread without the lock, into staging_, and
    // swapped in.
    std::unique_ptr<PackedState> Packed = std::make_unique<PackedState>();
    Entry Data;          // State unpacked by the diagnosing thread
    // Attached: the next step's start values, of this state, become
    // Data.Values on the diagnosing thread.
    bool Attached = false;
    StepEngine::StartValues Start;
  };

  void Work();
  // Under the lock: hands ready results over from the oldest on, unless another
  // thread does (it takes these too) or the queue is being cleared.
  void HandOver(std::unique_lock<std::mutex>& lock);
  // Under the lock: throws the sink's exception kept since the last call.
  void ThrowSinkFault(std::unique_lock<std::mutex>& lock);
  // Without the lock: unpacks and diagnoses a claimed place, and prepares it.
  void DiagnosePlace(Place& place, Diagnoser& diagnose);
  // Under the lock: diagnoses the place here with the calling thread's
  // `diagnose`, with the lock released meanwhile.
  void Diagnose(std::unique_lock<std::mutex>& lock, Place& place, Diagnoser& diagnose);
  // Under the lock: the oldest step that nobody has taken up, claimed.
  Place* ClaimWaiting();
  // Without the lock, on the submitting thread: the held step, if any, takes
  // the start values of `engine`'s last step when they are of its state (a
  // held step is this thread's alone) and is held no longer; in the ring it
  // waits from the next lock on (ReleaseHeld).
  void SettleHeld(const StepEngine* engine);
  // Under the lock: the held place in the ring, once settled, waits.
  void ReleaseHeld();
  // Under the lock: waiting places no one has taken up, the held one left out.
  std::size_t Claimable() { return ring_.Waiting() - (held_ != nullptr ? 1 : 0); }
  // A step submitted but not yet in the ring, kept by the submitting thread.
  struct Submitted {
    std::unique_ptr<PackedState> Packed = std::make_unique<PackedState>();
    std::int64_t Step = 0;
    FormulaSettings Formula;
    Wanted What = Wanted::Values;
    bool Held = false;      // waits for Attach (the newest only)
    bool Attached = false;  // with the next step's start values
    StepEngine::StartValues Start;
  };
  // Puts the submitted steps into the ring (waiting there when it is full),
  // the held one first if it took its values; wakes a worker for a batch.
  void Publish();

  Sink sink_;
  Prepare prepare_;
  PlaceRing<Place> ring_;  // guarded by mutex_
  SlotArray<std::uint8_t> present_{};  // the presence of the step submitted last
  // The newest place, while Held; read and written by the submitting thread only.
  Place* held_ = nullptr;
  bool heldSettled_ = false;  // held_ no longer waits for Attach
  bool wakeNow_ = false;      // Publish wakes a worker for any waiting step
  // Steps submitted, not yet in the ring: submitted_[0..submittedCount_ - 1],
  // at most submitted_.size(). The submitting thread's alone.
  std::vector<Submitted> submitted_;
  std::size_t submittedCount_ = 0;
  Diagnoser ownDiagnose_;  // of the thread that calls Submit and Drain
  bool stopping_ = false;
  bool handing_ = false;   // a thread is handing results to the sink
  int idleWorkers_ = 0;    // workers waiting for work
  bool clearing_ = false;  // Clear waits for the steps in work
  std::exception_ptr sinkFault_;  // the first the sink threw, not yet thrown again
  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable done_;
  WorkerThreads threads_;
};

}  // namespace orbenza::analysis
