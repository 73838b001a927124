#include "DiagnosticsRows.h"

#include <algorithm>

#include "DiagnosticsText.h"
#include "analysis/DiagnosedCopy.h"

namespace orbenza::cli {

namespace {

// Waiting copies that wake a worker, at most half the queue.
constexpr std::size_t kWakeBatch = 32;

}  // namespace

DiagnosticsRows::DiagnosticsRows(const SimulationState& start, const FormulaSettings& formula,
                                 int workers, std::size_t depth)
    : formula_(formula), ledger_(start, formula), present_(start.Table.Present) {
  places_.resize(std::max<std::size_t>(depth, 2));
  wakeAt_ = std::clamp<std::size_t>(places_.size() / 2, 1, kWakeBatch);
  for (auto& place : places_) place = std::make_unique<Place>();
  for (int k = 0; k < std::max(workers, 1); ++k) threads_.emplace_back([this] { Work(); });
}

DiagnosticsRows::~DiagnosticsRows() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  work_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void DiagnosticsRows::Push(const SimulationState& state, std::int64_t step, bool row) {
  std::unique_lock<std::mutex> lock(mutex_);
  while (count_ == places_.size()) {
    if (!DiagnoseOldest(lock, ownDiagnose_))
      space_.wait(lock, [&] { return count_ < places_.size() || claimed_ < count_; });
  }
  Place& place = At(count_);
  analysis::CopyDiagnosed(state, present_, place.Copy);
  present_ = state.Table.Present;
  place.Step = step;
  place.Row = row;
  place.State = Phase::Waiting;
  ++count_;
  const bool wake = count_ - claimed_ == wakeAt_;
  lock.unlock();
  if (wake) work_.notify_one();
}

void DiagnosticsRows::Finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  // Copies that have not made a batch yet are worked on now.
  if (claimed_ < count_) work_.notify_all();
  while (count_ > 0) {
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
    work_.wait(lock, [&] { return stop_ || claimed_ < count_; });
    if (stop_) return;
    // Another batch waits behind this copy: one more worker joins in.
    if (count_ - claimed_ > wakeAt_) work_.notify_one();
    DiagnoseOldest(lock, diagnose);
  }
}

bool DiagnosticsRows::DiagnoseOldest(std::unique_lock<std::mutex>& lock,
                                     analysis::Diagnoser& diagnose) {
  if (claimed_ == count_) return false;
  Place& place = At(claimed_++);
  place.State = Phase::Working;
  lock.unlock();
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
  while (count_ > 0 && At(0).State == Phase::Done && !stop_) {
    Place& place = At(0);
    lock.unlock();
    ledger_.AfterStep(place.Copy, formula_);
    row.clear();
    if (place.Row)
      AppendDiagnosticsRow(row, place.Step, static_cast<Extended>(place.Step) * place.Copy.Dt,
                           place.Values, ledger_.RelativeError(place.Values.Total));
    lock.lock();
    text_ += row;
    place.State = Phase::Free;
    head_ = (head_ + 1) % places_.size();
    --count_;
    --claimed_;
    space_.notify_one();
  }
  booking_ = false;
}

}  // namespace orbenza::cli
