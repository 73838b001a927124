#include "DiagnosticsRows.h"

#include "exchange/DiagnosticsText.h"

namespace orbenza::cli {

using analysis::DiagnosticsPipeline;

DiagnosticsRows::DiagnosticsRows(const SimulationState& start, const FormulaSettings& formula,
                                 int workers, std::size_t depth)
    : formula_(formula),
      ledger_(start, formula),
      pipeline_(workers, depth, [this](const DiagnosticsPipeline::Entry& e) { Book(e); }, &Prepare) {}

DiagnosticsRows::DiagnosticsRows(const analysis::EnergyLedger& ledger,
                                 const SimulationState& state, std::int64_t step,
                                 const FormulaSettings& formula, int workers, std::size_t depth)
    : formula_(formula),
      ledger_(ledger),
      pipeline_(workers, depth, [this](const DiagnosticsPipeline::Entry& e) { Book(e); }, &Prepare) {
  // The checkpoint's state, booked only: the queue then knows which slots are
  // present, so that a pair removed at the next state pushed is booked with
  // its last values.
  Push(state, step, false);
}

void DiagnosticsRows::UseEngine(StepEngine& engine, bool everyStep) {
  engine_ = &engine;
  everyStep_ = everyStep;
  if (everyStep) engine.SetPotentialOn(true, true);
}

void DiagnosticsRows::Push(const SimulationState& state, std::int64_t step, bool row) {
  using Wanted = DiagnosticsPipeline::Wanted;
  // A row still held takes the start values of the step just made.
  pipeline_.Submit(state, formula_, step, row ? Wanted::Values : Wanted::StateOnly, engine_);
  const bool hold = row && engine_ != nullptr;
  holding_ = hold;
  if (hold && !everyStep_) engine_->WantStartOfNextStep();
}

void DiagnosticsRows::Attach() {
  pipeline_.Attach(*engine_);
  holding_ = false;
}

void DiagnosticsRows::Finish() {
  pipeline_.Drain(true);
  // No sink call is under way any more: its last rows are handed over here.
  const std::lock_guard<std::mutex> lock(textMutex_);
  text_ += row_;
  row_.clear();
  textSize_.store(text_.size(), std::memory_order_relaxed);
}

std::string DiagnosticsRows::Take(std::size_t over) {
  std::string text;
  // Asked after every step: the lock only once there is something to take.
  if (textSize_.load(std::memory_order_relaxed) <= over && over > 0) return text;
  const std::lock_guard<std::mutex> lock(textMutex_);
  if (text_.size() > over) text.swap(text_);
  textSize_.store(text_.size(), std::memory_order_relaxed);
  return text;
}

void DiagnosticsRows::Prepare(DiagnosticsPipeline::Entry& entry) {
  const Extended time = static_cast<Extended>(entry.Step) * entry.State.Dt;
  entry.Text[0].clear();
  exchange::AppendDiagnosticsRowHead(entry.Text[0], entry.Step, time, entry.Values);
  entry.Text[1].clear();
  exchange::AppendDiagnosticsRowTail(entry.Text[1], entry.Values);
}

void DiagnosticsRows::Book(const DiagnosticsPipeline::Entry& entry) {
  ledger_.AfterStep(entry.State, formula_);
  if (entry.What != DiagnosticsPipeline::Wanted::Values) return;
  // The row as AppendDiagnosticsRow writes it, its text but for the relative
  // error made beside the run.
  row_ += entry.Text[0];
  exchange::AppendRelativeErrorColumn(row_, ledger_.RelativeError(entry.Values.Total));
  row_ += entry.Text[1];
  // Rows are passed on a few kilobytes at a time, one lock for many.
  if (row_.size() < kRowsBatch) return;
  const std::lock_guard<std::mutex> lock(textMutex_);
  text_ += row_;
  row_.clear();
  textSize_.store(text_.size(), std::memory_order_relaxed);
}

}  // namespace orbenza::cli
