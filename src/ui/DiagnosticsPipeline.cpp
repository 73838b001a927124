/*
 * Moves each submitted step through a ring of places: Waiting once copied, Working once claimed,
 * Done once diagnosed, and Free after the sink has seen it. One mutex guards the phases and the
 * ring, while diagnosing and the sink run with it released. work_ wakes workers, and done_ wakes
 * the thread that submits, drains or clears.
 */
#include "ui/DiagnosticsPipeline.h"

#include <algorithm>

#include "analysis/DiagnosedCopy.h"

namespace orbenza {

DiagnosticsPipeline::DiagnosticsPipeline(int workers, std::size_t depth, Sink sink)
    : sink_(std::move(sink)), ring_(depth) {
  threads_.Start(workers, [this] { Work(); });
}

DiagnosticsPipeline::~DiagnosticsPipeline() { threads_.Stop(mutex_, stopping_, work_); }

DiagnosticsPipeline::Place* DiagnosticsPipeline::ClaimWaiting() {
  Place* place = ring_.Claim();
  if (place) place->State = Phase::Working;
  return place;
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
  // The places taken up at once: one lock for several steps' hand-over.
  Place* claimed[kClaimBatch];
  for (;;) {
    std::size_t count = 0;
    // The predicate itself claims the first place, under the lock, so no other thread can take it
    // between the wake-up and the work. Stopping is tested first and leaves waiting steps
    // undiagnosed.
    work_.wait(lock, [&] { return stopping_ || (claimed[0] = ClaimWaiting()) != nullptr; });
    if (stopping_) return;
    // With three places waiting, the fourth claim gives null and count stays 3.
    for (count = 1; count < kClaimBatch; ++count)
      if ((claimed[count] = ClaimWaiting()) == nullptr) break;
    // Submit wakes a single worker, so a worker passes the wake-up on before it starts its own
    // batch.
    if (ring_.Behind()) work_.notify_one();
    lock.unlock();
    for (std::size_t k = 0; k < count; ++k)
      claimed[k]->Data.Values = diagnose(claimed[k]->Data.State, claimed[k]->Data.Formula);
    lock.lock();
    for (std::size_t k = 0; k < count; ++k) claimed[k]->State = Phase::Done;
    done_.notify_all();
  }
}

void DiagnosticsPipeline::HandOver(std::unique_lock<std::mutex>& lock) {
  // Looks at the oldest place only: a later step that is Done stays queued until those before it
  // are, which keeps the sink in step order.
  while (ring_.Count() > 0 && ring_.At(0).State == Phase::Done) {
    Place& place = ring_.At(0);
    // The sink runs without the lock; the place stays taken until it returns.
    lock.unlock();
    // The sink must not call Submit or Drain: this place is still Done and would be handed over
    // again.
    sink_(place.Data);
    lock.lock();
    place.State = Phase::Free;
    ring_.PopOldest();
  }
}

void DiagnosticsPipeline::Submit(const SimulationState& state, const FormulaSettings& formula,
                                 std::int64_t step) {
  std::unique_lock<std::mutex> lock(mutex_);
  HandOver(lock);
  while (ring_.Full()) {
    // Full: diagnose the oldest waiting step here, or wait for the workers.
    if (Place* waiting = ClaimWaiting())
      Diagnose(lock, *waiting, ownDiagnose_);
    else
      done_.wait(lock, [&] { return ring_.At(0).State == Phase::Done; });
    HandOver(lock);
  }
  Place& place = ring_.Append();
  place.Data.Step = step;
  place.Data.Formula = formula;
  // present_ still holds the previous step's presence here, so it may be replaced only after the
  // copy.
  analysis::CopyDiagnosed(state, present_, place.Data.State);
  present_ = state.Table.Present;
  place.State = Phase::Waiting;
  // Equality wakes a worker when the count reaches the threshold, not at every Submit beyond it.
  const bool wake = ring_.Waiting() == ring_.WakeAt();
  lock.unlock();
  if (wake) work_.notify_one();
}

void DiagnosticsPipeline::Drain(bool all) {
  std::unique_lock<std::mutex> lock(mutex_);
  HandOver(lock);
  // Steps that have not made a batch yet are worked on now.
  if (ring_.Waiting() > 0) work_.notify_one();
  while (all && ring_.Count() > 0) {
    if (Place* waiting = ClaimWaiting())
      Diagnose(lock, *waiting, ownDiagnose_);
    else
      done_.wait(lock, [&] { return ring_.At(0).State == Phase::Done; });
    HandOver(lock);
  }
}

void DiagnosticsPipeline::Clear() {
  std::unique_lock<std::mutex> lock(mutex_);
  // Steps in work finish first: their places are written until then.
  done_.wait(lock, [&] {
    for (std::size_t k = 0; k < ring_.Count(); ++k)
      if (ring_.At(k).State == Phase::Working) return false;
    return true;
  });
  // Finished results not yet handed over are dropped too.
  for (std::size_t k = 0; k < ring_.Count(); ++k) ring_.At(k).State = Phase::Free;
  ring_.Clear();
  present_ = {};
}

}  // namespace orbenza
