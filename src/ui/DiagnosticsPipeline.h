#pragma once
// Diagnoses the steps of a run beside it: each step's particle table is copied
// into a queue on the window's thread, worker threads run the analysis
// library's Diagnose on the copies, and the results come back on the window's
// thread in step order through the sink, with the copy they were taken from.
// The run only pays for the copy; the workers are woken once a few steps wait
// (a wake-up per step would cost a small system more than its diagnosis), and
// when every place in the queue is taken, the window's thread diagnoses the
// oldest waiting copy itself, so no step is ever left out and the queue never
// grows. Standard C++ only.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "analysis/Diagnostics.h"
#include "analysis/WorkQueue.h"

namespace orbenza {

class DiagnosticsPipeline {
 public:
  struct Entry {
    std::int64_t Step = 0;
    FormulaSettings Formula;
    // Of the step's state: the slot count, Dt, the presence, and the
    // parameters, positions and velocities of the slots present at this step
    // or at the step submitted before; the rest unset or stale.
    SimulationState State;
    analysis::Diagnostics Values;
  };
  using Sink = std::function<void(const Entry&)>;

  // `workers` threads (at least 1) and `depth` places in the queue (at least 2).
  // The sink is called on the thread that calls Submit and Drain.
  DiagnosticsPipeline(int workers, std::size_t depth, Sink sink);
  ~DiagnosticsPipeline();
  DiagnosticsPipeline(const DiagnosticsPipeline&) = delete;
  DiagnosticsPipeline& operator=(const DiagnosticsPipeline&) = delete;

  // Queues the state after `step` (what Entry::State keeps of it), first
  // handing the results that are ready to the sink.
  void Submit(const SimulationState& state, const FormulaSettings& formula, std::int64_t step);
  // Hands the results that are ready to the sink, in step order; with `all`,
  // waits for (and helps with) every queued step first.
  void Drain(bool all);
  // Forgets every queued step without handing it over.
  void Clear();

  int Workers() const { return threads_.Count(); }

 private:
  enum class Phase { Free, Waiting, Working, Done };
  // Waiting places a worker takes up at once, at most.
  static constexpr std::size_t kClaimBatch = 8;
  struct Place {
    Phase State = Phase::Free;
    Entry Data;
  };

  void Work();
  // Under the lock: hands ready results over from the oldest on.
  void HandOver(std::unique_lock<std::mutex>& lock);
  // Under the lock: diagnoses the place here with the calling thread's
  // `diagnose`, with the lock released meanwhile.
  void Diagnose(std::unique_lock<std::mutex>& lock, Place& place, analysis::Diagnoser& diagnose);
  // Under the lock: the oldest step that nobody has taken up, claimed.
  Place* ClaimWaiting();

  Sink sink_;
  analysis::PlaceRing<Place> ring_;  // guarded by mutex_
  SlotArray<std::uint8_t> present_{};  // the presence of the step submitted last
  analysis::Diagnoser ownDiagnose_;  // of the thread that calls Submit and Drain
  bool stopping_ = false;
  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable done_;
  analysis::WorkerThreads threads_;
};

}  // namespace orbenza
