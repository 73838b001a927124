#include "analysis/DiagnosticsPipeline.h"

#include <algorithm>
#include <utility>

namespace orbenza::analysis {

DiagnosticsPipeline::DiagnosticsPipeline(int workers, std::size_t depth, Sink sink)
    : sink_(std::move(sink)), ring_(depth) {
  threads_.Start(workers, [this] { Work(); });
}

DiagnosticsPipeline::~DiagnosticsPipeline() { threads_.Stop(mutex_, stopping_, work_); }

DiagnosticsPipeline::Place* DiagnosticsPipeline::ClaimWaiting() {
  // A held place is the newest: nothing after it waits either.
  if (ring_.Waiting() == 0 || ring_.At(ring_.Claimed()).State == Phase::Held) return nullptr;
  Place* place = ring_.Claim();
  if (place) place->State = Phase::Working;
  return place;
}

void DiagnosticsPipeline::DiagnosePlace(Place& place, Diagnoser& diagnose) {
  Unpack(*place.Packed, place.Data.State);
  place.Data.FromNextStep = place.Attached;
  if (place.Attached) {
    place.Data.Values = FromStep(place.Start);
    return;
  }
  if (place.Data.What == Wanted::Values)
    place.Data.Values = diagnose(place.Data.State, place.Data.Formula);
}

void DiagnosticsPipeline::Diagnose(std::unique_lock<std::mutex>& lock, Place& place,
                                   Diagnoser& diagnose) {
  lock.unlock();
  DiagnosePlace(place, diagnose);
  lock.lock();
  place.State = Phase::Done;
  HandOver(lock);
}

void DiagnosticsPipeline::Work() {
  Diagnoser diagnose;
  std::unique_lock<std::mutex> lock(mutex_);
  // The places taken up at once: one lock for several steps' hand-over.
  Place* claimed[kClaimBatch];
  for (;;) {
    std::size_t count = 0;
    work_.wait(lock, [&] { return stopping_ || (claimed[0] = ClaimWaiting()) != nullptr; });
    if (stopping_) return;
    for (count = 1; count < kClaimBatch; ++count)
      if ((claimed[count] = ClaimWaiting()) == nullptr) break;
    if (ring_.Behind()) work_.notify_one();
    lock.unlock();
    for (std::size_t k = 0; k < count; ++k) DiagnosePlace(*claimed[k], diagnose);
    lock.lock();
    for (std::size_t k = 0; k < count; ++k) claimed[k]->State = Phase::Done;
    HandOver(lock);
    done_.notify_all();
  }
}

void DiagnosticsPipeline::HandOver(std::unique_lock<std::mutex>& lock) {
  if (handing_ || clearing_) return;
  handing_ = true;
  // The ready places from the oldest on, taken a run at a time: one lock for
  // the run rather than one per step.
  Place* ready[kHandBatch];
  for (;;) {
    std::size_t count = 0;
    while (!stopping_ && count < kHandBatch && count < ring_.Count() &&
           ring_.At(count).State == Phase::Done)
      ready[count] = &ring_.At(count), ++count;
    if (count == 0) break;
    // The sink runs without the lock; the places stay taken until it returns.
    lock.unlock();
    std::exception_ptr fault;
    for (std::size_t k = 0; k < count; ++k) {
      try {
        sink_(ready[k]->Data);
      } catch (...) {
        if (!fault) fault = std::current_exception();
      }
    }
    lock.lock();
    if (fault && !sinkFault_) sinkFault_ = fault;
    for (std::size_t k = 0; k < count; ++k) {
      ready[k]->State = Phase::Free;
      ring_.PopOldest();
    }
  }
  handing_ = false;
}

void DiagnosticsPipeline::ThrowSinkFault(std::unique_lock<std::mutex>& lock) {
  if (!sinkFault_) return;
  const std::exception_ptr fault = std::exchange(sinkFault_, nullptr);
  lock.unlock();
  std::rethrow_exception(fault);
}

void DiagnosticsPipeline::AttachHeld(const StepEngine& engine) {
  Place* place = held_;
  if (place == nullptr) return;
  const StepEngine::StartState* start = engine.StartOf();
  const std::optional<StepEngine::StartValues> values = engine.StartQuantities();
  place->Attached = start != nullptr && values && values->Kinematics &&
                    IsStartOf(*start, *place->Packed, place->Data.Formula);
  if (place->Attached) place->Start = *values;
}

void DiagnosticsPipeline::ReleaseHeld() {
  if (held_ == nullptr) return;
  held_->State = Phase::Waiting;
  held_ = nullptr;
}

void DiagnosticsPipeline::Release() {
  std::unique_lock<std::mutex> lock(mutex_);
  ReleaseHeld();
  const bool wake = Claimable() > 0;
  lock.unlock();
  if (wake) work_.notify_one();
}

bool DiagnosticsPipeline::Holding() {
  std::lock_guard<std::mutex> lock(mutex_);
  return held_ != nullptr;
}

void DiagnosticsPipeline::Attach(const StepEngine& engine) {
  if (held_ == nullptr) return;
  AttachHeld(engine);
  std::unique_lock<std::mutex> lock(mutex_);
  ReleaseHeld();
  const bool wake = Claimable() >= ring_.WakeAt();
  lock.unlock();
  if (wake) work_.notify_one();
}

void DiagnosticsPipeline::Submit(const SimulationState& state, const FormulaSettings& formula,
                                 std::int64_t step, Wanted what, const StepEngine* engine) {
  // The copy and the check of the held step are made without the lock, so
  // that the workers seldom wait for this thread.
  if (engine != nullptr) AttachHeld(*engine);
  Pack(state, present_, *staging_);
  present_ = state.Table.Present;
  std::unique_lock<std::mutex> lock(mutex_);
  ThrowSinkFault(lock);
  ReleaseHeld();
  while (ring_.Full()) {
    // Full: diagnose the oldest waiting step here, or wait for the workers.
    if (Place* waiting = ClaimWaiting())
      Diagnose(lock, *waiting, ownDiagnose_);
    else
      done_.wait(lock);
  }
  Place& place = ring_.Append();
  place.Data.Step = step;
  place.Data.Formula = formula;
  place.Data.What = what;
  std::swap(place.Packed, staging_);
  place.Attached = false;
  place.State = Phase::Waiting;
  if (engine != nullptr && what == Wanted::Values) {
    place.State = Phase::Held;
    held_ = &place;
  }
  // A batch more: one worker is woken for it.
  const bool wake = Claimable() == ring_.WakeAt();
  lock.unlock();
  if (wake) work_.notify_one();
}

void DiagnosticsPipeline::Drain(bool all) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (all) ReleaseHeld();
  // Steps that have not made a batch yet are worked on now.
  if (Claimable() > 0) work_.notify_one();
  while (all && (ring_.Count() > 0 || handing_)) {
    if (Place* waiting = ClaimWaiting())
      Diagnose(lock, *waiting, ownDiagnose_);
    else
      done_.wait(lock);
  }
  ThrowSinkFault(lock);
}

void DiagnosticsPipeline::Clear() {
  std::unique_lock<std::mutex> lock(mutex_);
  // Steps in work finish first: their places are written until then.
  clearing_ = true;
  done_.wait(lock, [&] {
    if (handing_) return false;
    for (std::size_t k = 0; k < ring_.Count(); ++k)
      if (ring_.At(k).State == Phase::Working) return false;
    return true;
  });
  for (std::size_t k = 0; k < ring_.Count(); ++k) ring_.At(k).State = Phase::Free;
  ring_.Clear();
  held_ = nullptr;
  present_ = {};
  clearing_ = false;
}

bool DiagnosticsPipeline::Idle() {
  std::lock_guard<std::mutex> lock(mutex_);
  return ring_.Count() == 0 && !handing_;
}

}  // namespace orbenza::analysis
