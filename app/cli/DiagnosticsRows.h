#pragma once
// The rows of `run --diagnostics`, computed beside the run. Push copies what
// the diagnosis reads of a state into a queue (a few microseconds on the
// run's thread); worker threads diagnose the queued copies side by side, and
// whichever thread completes the oldest ones books them with the energy
// ledger and writes their rows, strictly in step order: the text is byte for
// byte that of diagnosing every queued state in turn on one thread. The
// workers are woken once a batch of copies waits (a wake-up per step would
// cost a small system more than its diagnosis); when every place in the queue
// is taken, the pushing thread works on the queue rather than wait, so no
// step is left out and the queue never grows. Standard C++ only.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "analysis/DiagnosedCopy.h"
#include "analysis/Diagnostics.h"
#include "analysis/EnergyError.h"
#include "analysis/WorkQueue.h"

namespace orbenza::cli {

class DiagnosticsRows {
 public:
  // `start` is the state of step 0, whose energy is the ledger's E0 (computed
  // here); `workers` threads (at least 1), `depth` places in the queue (at
  // least 2).
  DiagnosticsRows(const SimulationState& start, const FormulaSettings& formula, int workers,
                  std::size_t depth);
  // Stops the workers once their current copy is done; what is still queued
  // is dropped.
  ~DiagnosticsRows();
  DiagnosticsRows(const DiagnosticsRows&) = delete;
  DiagnosticsRows& operator=(const DiagnosticsRows&) = delete;

  // Queues the state after `step`: a row when `row`, otherwise only booked by
  // the ledger. The ledger must see every state at which slots were removed,
  // so queue those steps too; between two pushes nothing may be removed and
  // pushed again unseen.
  void Push(const SimulationState& state, std::int64_t step, bool row);
  // Works off every queued state, helping the workers.
  void Finish();
  // The rows completed so far, in step order, once they make more than
  // `over` bytes (0: whatever there is); otherwise nothing. Taken away.
  std::string Take(std::size_t over = 0);

  int Workers() const { return threads_.Count(); }

 private:
  enum class Phase { Free, Waiting, Working, Done };
  struct Place {
    Phase State = Phase::Free;
    analysis::PackedState Packed;  // written by the pushing thread
    SimulationState Copy;          // Packed, unpacked by the diagnosing thread
    std::int64_t Step = 0;
    bool Row = false;
    analysis::Diagnostics Values;  // when Row, once Done
  };

  void Work();
  // Under the lock: claims the oldest waiting copy and diagnoses it with the
  // calling thread's `diagnose` and the lock released meanwhile, then books
  // what is complete; false when no copy waits.
  bool DiagnoseOldest(std::unique_lock<std::mutex>& lock, analysis::Diagnoser& diagnose);
  // Under the lock: books and writes the complete copies from the oldest on,
  // unless another thread is doing so.
  void BookComplete(std::unique_lock<std::mutex>& lock);

  const FormulaSettings formula_;
  analysis::EnergyLedger ledger_;      // used by the booking thread only
  SlotArray<std::uint8_t> present_;    // of the state pushed last
  analysis::Diagnoser ownDiagnose_;    // of the thread that calls Push and Finish
  analysis::PlaceRing<Place> ring_;  // guarded by mutex_

  std::mutex mutex_;
  std::condition_variable work_;   // workers: copies wait, or stop
  std::condition_variable space_;  // the pushing thread: a place was freed
  bool booking_ = false;     // a thread books; guarded by mutex_
  bool stop_ = false;        // guarded by mutex_
  std::string text_;         // rows not yet taken; guarded by mutex_
  analysis::WorkerThreads threads_;
};

}  // namespace orbenza::cli
