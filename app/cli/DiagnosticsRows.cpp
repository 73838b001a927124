#include "DiagnosticsRows.h"

#include "exchange/DiagnosticsText.h"

namespace orbenza::cli {

DiagnosticsRows::DiagnosticsRows(const SimulationState& start, const FormulaSettings& formula,
                                 int workers, std::size_t depth)
    : formula_(formula), ledger_(start, formula), present_(start.Table.Present), ring_(depth) {
  threads_.Start(workers, [this] { Work(); });
}

DiagnosticsRows::~DiagnosticsRows() { threads_.Stop(mutex_, stop_, work_); }

void DiagnosticsRows::Push(const SimulationState& state, std::int64_t step, bool row) {
  std::unique_lock<std::mutex> lock(mutex_);
  while (ring_.Full()) {
    if (!DiagnoseOldest(lock, ownDiagnose_))
      space_.wait(lock, [&] { return !ring_.Full() || ring_.Waiting() > 0; });
  }
  Place& place = ring_.Append();
  analysis::Pack(state, present_, place.Packed);
  present_ = state.Table.Present;
  place.Step = step;
  place.Row = row;
  place.State = Phase::Waiting;
  const bool wake = ring_.Waiting() == ring_.WakeAt();
  lock.unlock();
  if (wake) work_.notify_one();
}

void DiagnosticsRows::Finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  // Copies that have not made a batch yet are worked on now.
  if (ring_.Waiting() > 0) work_.notify_all();
  while (ring_.Count() > 0) {
    if (!DiagnoseOldest(lock, ownDiagnose_)) space_.wait(lock);
  }
}

std::string DiagnosticsRows::Take(std::size_t over) {
  std::string text;
  std::lock_guard<std::mutex> lock(mutex_);
  if (text_.size() > over) text.swap(text_);
  return text;
}

void DiagnosticsRows::Work() {
  analysis::Diagnoser diagnose;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_.wait(lock, [&] { return stop_ || ring_.Waiting() > 0; });
    if (stop_) return;
    if (ring_.Behind()) work_.notify_one();
    DiagnoseOldest(lock, diagnose);
  }
}

bool DiagnosticsRows::DiagnoseOldest(std::unique_lock<std::mutex>& lock,
                                     analysis::Diagnoser& diagnose) {
  Place* claimed = ring_.Claim();
  if (!claimed) return false;
  Place& place = *claimed;
  place.State = Phase::Working;
  lock.unlock();
  analysis::Unpack(place.Packed, place.Copy);
  if (place.Row) place.Values = diagnose(place.Copy, formula_);
  lock.lock();
  place.State = Phase::Done;
  BookComplete(lock);
  return true;
}

void DiagnosticsRows::BookComplete(std::unique_lock<std::mutex>& lock) {
  if (booking_) return;
  booking_ = true;
  std::string row;
  while (ring_.Count() > 0 && ring_.At(0).State == Phase::Done && !stop_) {
    Place& place = ring_.At(0);
    lock.unlock();
    ledger_.AfterStep(place.Copy, formula_);
    row.clear();
    if (place.Row)
      exchange::AppendDiagnosticsRow(row, place.Step, static_cast<Extended>(place.Step) * place.Copy.Dt,
                           place.Values, ledger_.RelativeError(place.Values.Total));
    lock.lock();
    text_ += row;
    place.State = Phase::Free;
    ring_.PopOldest();
    space_.notify_one();
  }
  booking_ = false;
}

}  // namespace orbenza::cli
