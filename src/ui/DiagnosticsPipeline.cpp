#include "ui/DiagnosticsPipeline.h"

#include <algorithm>

#include "analysis/DiagnosedCopy.h"

namespace orbenza {

namespace {

// Waiting steps that wake a worker, at most half the queue.
constexpr std::size_t kWakeBatch = 32;

}  // namespace

DiagnosticsPipeline::DiagnosticsPipeline(int workers, std::size_t depth, Sink sink)
    : sink_(std::move(sink)) {
  places_.resize(std::max<std::size_t>(depth, 2));
  wakeAt_ = std::clamp<std::size_t>(places_.size() / 2, 1, kWakeBatch);
  for (auto& place : places_) place = std::make_unique<Place>();
  for (int k = 0; k < std::max(workers, 1); ++k) threads_.emplace_back([this] { Work(); });
}

DiagnosticsPipeline::~DiagnosticsPipeline() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

DiagnosticsPipeline::Place* DiagnosticsPipeline::ClaimWaiting() {
  if (claimed_ == count_) return nullptr;
  Place& place = *places_[(head_ + claimed_) % places_.size()];
  ++claimed_;
  place.State = Phase::Working;
  return &place;
}

void DiagnosticsPipeline::Diagnose(std::unique_lock<std::mutex>& lock, Place& place,
                                   analysis::Diagnoser& diagnose) {
  lock.unlock();
  place.Data.Values = diagnose(place.Data.State, place.Data.Formula);
  lock.lock();
  place.State = Phase::Done;
  done_.notify_all();
}

void DiagnosticsPipeline::Work() {
  analysis::Diagnoser diagnose;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    Place* place = nullptr;
    work_.wait(lock, [&] { return stopping_ || (place = ClaimWaiting()) != nullptr; });
    if (stopping_) return;
    // Another batch waits behind this step: one more worker joins in.
    if (count_ - claimed_ >= wakeAt_) work_.notify_one();
    Diagnose(lock, *place, diagnose);
  }
}

void DiagnosticsPipeline::HandOver(std::unique_lock<std::mutex>& lock) {
  while (count_ > 0 && places_[head_]->State == Phase::Done) {
    Place& place = *places_[head_];
    // The sink runs without the lock; the place stays taken until it returns.
    lock.unlock();
    sink_(place.Data);
    lock.lock();
    place.State = Phase::Free;
    head_ = (head_ + 1) % places_.size();
    --count_;
    --claimed_;
  }
}

void DiagnosticsPipeline::Submit(const SimulationState& state, const FormulaSettings& formula,
                                 std::int64_t step) {
  std::unique_lock<std::mutex> lock(mutex_);
  HandOver(lock);
  while (count_ == places_.size()) {
    // Full: diagnose the oldest waiting step here, or wait for the workers.
    if (Place* waiting = ClaimWaiting())
      Diagnose(lock, *waiting, ownDiagnose_);
    else
      done_.wait(lock, [&] { return places_[head_]->State == Phase::Done; });
    HandOver(lock);
  }
  Place& place = *places_[(head_ + count_) % places_.size()];
  place.Data.Step = step;
  place.Data.Formula = formula;
  analysis::CopyDiagnosed(state, present_, place.Data.State);
  present_ = state.Table.Present;
  place.State = Phase::Waiting;
  ++count_;
  const bool wake = count_ - claimed_ == wakeAt_;
  lock.unlock();
  if (wake) work_.notify_one();
}

void DiagnosticsPipeline::Drain(bool all) {
  std::unique_lock<std::mutex> lock(mutex_);
  HandOver(lock);
  // Steps that have not made a batch yet are worked on now.
  if (claimed_ < count_) work_.notify_all();
  while (all && count_ > 0) {
    if (Place* waiting = ClaimWaiting())
      Diagnose(lock, *waiting, ownDiagnose_);
    else
      done_.wait(lock, [&] { return places_[head_]->State == Phase::Done; });
    HandOver(lock);
  }
}

void DiagnosticsPipeline::Clear() {
  std::unique_lock<std::mutex> lock(mutex_);
  // Steps in work finish first: their places are written until then.
  done_.wait(lock, [&] {
    for (std::size_t k = 0; k < count_; ++k)
      if (places_[(head_ + k) % places_.size()]->State == Phase::Working) return false;
    return true;
  });
  for (std::size_t k = 0; k < count_; ++k) places_[(head_ + k) % places_.size()]->State = Phase::Free;
  head_ = 0;
  count_ = 0;
  claimed_ = 0;
  present_ = {};
}

}  // namespace orbenza
