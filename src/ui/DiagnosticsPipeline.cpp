#include "ui/DiagnosticsPipeline.h"

#include <algorithm>

namespace orbenza {

DiagnosticsPipeline::DiagnosticsPipeline(int workers, std::size_t depth, Sink sink)
    : sink_(std::move(sink)) {
  places_.resize(std::max<std::size_t>(depth, 2));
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

DiagnosticsPipeline::Place* DiagnosticsPipeline::FirstWaiting() {
  for (std::size_t k = 0; k < count_; ++k) {
    Place& place = *places_[(head_ + k) % places_.size()];
    if (place.State == Phase::Waiting) return &place;
  }
  return nullptr;
}

void DiagnosticsPipeline::Diagnose(std::unique_lock<std::mutex>& lock, Place& place) {
  place.State = Phase::Working;
  lock.unlock();
  place.Data.Values = analysis::Diagnose(place.Data.State, place.Data.Formula);
  lock.lock();
  place.State = Phase::Done;
  done_.notify_all();
}

void DiagnosticsPipeline::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    Place* place = nullptr;
    work_.wait(lock, [&] { return stopping_ || (place = FirstWaiting()) != nullptr; });
    if (stopping_) return;
    Diagnose(lock, *place);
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
  }
}

void DiagnosticsPipeline::Submit(const SimulationState& state, const FormulaSettings& formula,
                                 std::int64_t step) {
  std::unique_lock<std::mutex> lock(mutex_);
  HandOver(lock);
  while (count_ == places_.size()) {
    // Full: diagnose the oldest waiting step here, or wait for the workers.
    if (Place* waiting = FirstWaiting())
      Diagnose(lock, *waiting);
    else
      done_.wait(lock, [&] { return places_[head_]->State == Phase::Done; });
    HandOver(lock);
  }
  Place& place = *places_[(head_ + count_) % places_.size()];
  place.Data.Step = step;
  place.Data.Formula = formula;
  place.Data.State.SlotCount = state.SlotCount;
  place.Data.State.Dt = state.Dt;
  place.Data.State.Table = state.Table;
  place.State = Phase::Waiting;
  ++count_;
  lock.unlock();
  work_.notify_one();
}

void DiagnosticsPipeline::Drain(bool all) {
  std::unique_lock<std::mutex> lock(mutex_);
  HandOver(lock);
  while (all && count_ > 0) {
    if (Place* waiting = FirstWaiting())
      Diagnose(lock, *waiting);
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
}

int DiagnosticsWorkers(int engineThreads) {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores - engineThreads - 1, 1, 8);
}

}  // namespace orbenza
