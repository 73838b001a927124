#include "analysis/DiagnosticsPipeline.h"

#include <algorithm>
#include <utility>

namespace orbenza::analysis {

DiagnosticsPipeline::DiagnosticsPipeline(int workers, std::size_t depth, Sink sink,
                                         Prepare prepare)
    : sink_(std::move(sink)),
      prepare_(std::move(prepare)),
      ring_(depth),
      // Steps passed under one lock: a few, and a small part of the ring.
      submitted_(std::clamp<std::size_t>(depth / 4, 1, 16)) {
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
  if (place.Data.What != Wanted::Values) return;
  place.Data.Values = place.Attached ? FromStep(place.Start)
                                     : diagnose(place.Data.State, place.Data.Formula);
  if (prepare_) prepare_(place.Data);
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
    ++idleWorkers_;
    work_.wait(lock, [&] { return stopping_ || (claimed[0] = ClaimWaiting()) != nullptr; });
    --idleWorkers_;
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

void DiagnosticsPipeline::SettleHeld(const StepEngine* engine) {
  PackedState* packed = nullptr;
  const FormulaSettings* formula = nullptr;
  bool* attached = nullptr;
  StepEngine::StartValues* values = nullptr;
  if (submittedCount_ > 0 && submitted_[submittedCount_ - 1].Held) {
    Submitted& step = submitted_[submittedCount_ - 1];
    step.Held = false;
    packed = step.Packed.get();
    formula = &step.Formula;
    attached = &step.Attached;
    values = &step.Start;
  } else if (held_ != nullptr && !heldSettled_) {
    // Held, the place is this thread's until it waits.
    heldSettled_ = true;
    packed = held_->Packed.get();
    formula = &held_->Data.Formula;
    attached = &held_->Attached;
    values = &held_->Start;
  } else {
    return;
  }
  *attached = false;
  if (engine == nullptr) return;
  const StepEngine::StartState* start = engine->StartOf();
  const std::optional<StepEngine::StartValues> taken = engine->StartQuantities();
  *attached = start != nullptr && taken && taken->Kinematics && IsStartOf(*start, *packed, *formula);
  if (*attached) *values = *taken;
}

void DiagnosticsPipeline::ReleaseHeld() {
  if (held_ == nullptr || !heldSettled_) return;
  held_->State = Phase::Waiting;
  held_ = nullptr;
}

void DiagnosticsPipeline::Publish() {
  std::unique_lock<std::mutex> lock(mutex_);
  ThrowSinkFault(lock);
  ReleaseHeld();
  for (std::size_t k = 0; k < submittedCount_; ++k) {
    while (ring_.Full()) {
      // Full: diagnose the oldest waiting step here, or wait for the workers.
      if (Place* waiting = ClaimWaiting())
        Diagnose(lock, *waiting, ownDiagnose_);
      else
        done_.wait(lock);
    }
    Submitted& step = submitted_[k];
    Place& place = ring_.Append();
    place.Data.Step = step.Step;
    place.Data.Formula = step.Formula;
    place.Data.What = step.What;
    std::swap(place.Packed, step.Packed);
    place.Attached = step.Attached;
    if (step.Attached) place.Start = step.Start;
    place.State = step.Held ? Phase::Held : Phase::Waiting;
    if (step.Held) {
      held_ = &place;
      heldSettled_ = false;
    }
  }
  submittedCount_ = 0;
  // A worker asleep is woken once a batch of steps waits (or any, when asked).
  const std::size_t waiting = Claimable();
  const bool wake = idleWorkers_ > 0 && waiting > 0 && (wakeNow_ || waiting >= ring_.WakeAt());
  wakeNow_ = false;
  lock.unlock();
  if (wake) work_.notify_one();
}

void DiagnosticsPipeline::Release() {
  SettleHeld(nullptr);
  wakeNow_ = true;
  Publish();
}

bool DiagnosticsPipeline::Holding() const {
  return (held_ != nullptr && !heldSettled_) ||
         (submittedCount_ > 0 && submitted_[submittedCount_ - 1].Held);
}

void DiagnosticsPipeline::Attach(const StepEngine& engine) {
  const bool inRing = held_ != nullptr && !heldSettled_;
  SettleHeld(&engine);
  // A step in the ring waits now; one not yet there goes with the next batch.
  if (inRing) Publish();
}

void DiagnosticsPipeline::Submit(const SimulationState& state, const FormulaSettings& formula,
                                 std::int64_t step, Wanted what, const StepEngine* engine) {
  // The copy and the check of the held step are made without the lock, so
  // that the workers seldom wait for this thread.
  SettleHeld(engine);
  Submitted& next = submitted_[submittedCount_++];
  Pack(state, present_, *next.Packed);
  present_ = state.Table.Present;
  next.Step = step;
  next.Formula = formula;
  next.What = what;
  next.Held = engine != nullptr && what == Wanted::Values;
  next.Attached = false;
  if (engine == nullptr || submittedCount_ == submitted_.size()) Publish();
}

void DiagnosticsPipeline::Drain(bool all) {
  if (all) SettleHeld(nullptr);
  // Steps that have not made a batch yet are worked on now.
  wakeNow_ = true;
  Publish();
  std::unique_lock<std::mutex> lock(mutex_);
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
  submittedCount_ = 0;
  present_ = {};
  clearing_ = false;
}

bool DiagnosticsPipeline::Idle() {
  if (submittedCount_ > 0) Publish();
  std::lock_guard<std::mutex> lock(mutex_);
  return ring_.Count() == 0 && !handing_;
}

}  // namespace orbenza::analysis
