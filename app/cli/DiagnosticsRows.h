#pragma once
// The rows of `run --diagnostics`, computed beside the run by the diagnostics
// pipeline (analysis/DiagnosticsPipeline.h): Push copies what the diagnosis
// reads of a state into its queue (a few microseconds on the run's thread);
// with the run's engine (UseEngine) a row takes its values from the next
// step, which takes them of the state it starts from, and a state the next
// step did not start from is diagnosed on its own. The worker threads write
// the rows' numbers side by side, and the states come back strictly in step
// order to this sink, which books them with the energy ledger and completes
// their rows: the text is byte for byte that of diagnosing every queued state
// in turn on one thread. When the queue is full the pushing thread works too,
// so no step is left out. Standard C++ only.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "analysis/DiagnosticsPipeline.h"
#include "analysis/EnergyError.h"

namespace orbenza::cli {

class DiagnosticsRows {
 public:
  // `start` is the state of step 0, whose energy is the ledger's E0 (computed
  // here); `workers` threads (at least 1), `depth` places in the queue (at
  // least 2).
  DiagnosticsRows(const SimulationState& start, const FormulaSettings& formula, int workers,
                  std::size_t depth);
  // The same, going on from a checkpoint: `ledger` as it was after the
  // checkpoint's step `step`, `state` the state of that step.
  DiagnosticsRows(const analysis::EnergyLedger& ledger, const SimulationState& state,
                  std::int64_t step, const FormulaSettings& formula, int workers,
                  std::size_t depth);
  DiagnosticsRows(const DiagnosticsRows&) = delete;
  DiagnosticsRows& operator=(const DiagnosticsRows&) = delete;

  // From the next Push on, a row waits for the step after it, whose start
  // values `engine` takes (the potential from the step's own pair terms),
  // instead of a worker's diagnosis of its own; nothing may change the state
  // between a step and the next. `everyStep`: every step is a row, so the
  // engine takes the values of every step.
  void UseEngine(StepEngine& engine, bool everyStep);
  // Queues the state after `step`: a row when `row`, otherwise only booked by
  // the ledger. The ledger must see every state at which slots were removed,
  // so queue those steps too; between two pushes nothing may be removed and
  // pushed again unseen.
  void Push(const SimulationState& state, std::int64_t step, bool row);
  // After a step that is not pushed: the row held for this step's start
  // values takes them (a Push does the same).
  void AfterStep() {
    if (holding_) Attach();
  }
  // Works off every queued state, helping the workers.
  void Finish();
  // The rows completed so far, in step order, once they make more than
  // `over` bytes (0: whatever there is); otherwise nothing. Taken away.
  std::string Take(std::size_t over = 0);

  int Workers() const { return pipeline_.Workers(); }
  // The energy ledger; after Finish, as of the last state pushed.
  const analysis::EnergyLedger& Ledger() const { return ledger_; }

 private:
  // The sink: one call at a time, in step order.
  void Book(const analysis::DiagnosticsPipeline::Entry& entry);
  // Beside the run, in any order: the text of a row's values.
  static void Prepare(analysis::DiagnosticsPipeline::Entry& entry);
  void Attach();

  const FormulaSettings formula_;
  analysis::EnergyLedger ledger_;  // used by the sink only
  // The sink's rows not yet passed on to text_ (at kRowsBatch bytes, and by Finish).
  static constexpr std::size_t kRowsBatch = 4096;
  std::string row_;
  std::mutex textMutex_;
  std::string text_;  // rows not yet taken; guarded by textMutex_
  std::atomic<std::size_t> textSize_{0};  // text_.size(), as last written
  StepEngine* engine_ = nullptr;  // the run's, once UseEngine
  bool everyStep_ = false;
  bool holding_ = false;  // a row waits for the next step's start values
  // Last, so that its workers stop (once their current copy is done, the rest
  // of the queue dropped) before what the sink uses goes.
  analysis::DiagnosticsPipeline pipeline_;
};

}  // namespace orbenza::cli
