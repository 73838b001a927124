#include "dynamics/ThreadChoice.h"

#include <algorithm>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace orbenza {

namespace {

constexpr double kBatchSeconds = 1e-3;  // a batch lasts at least this long...
constexpr int kBatchSteps = 4;          // ...and at least this many steps
constexpr double kWinMargin = 0.95;     // a trial must be 5% faster to stay
constexpr double kLoseMargin = 1.25;    // a trial this much slower ends at once
constexpr std::int32_t kFirstGap = 8;   // batches before the first trial each way
// A step this short on one thread is not tried on more: what threads could
// save is less than what one late thread costs on a busy machine.
constexpr double kMinParallelSeconds = 150e-6;
constexpr std::int32_t kMaxGap = 4096;  // batches between two trials at most

}  // namespace

int AvailableHardwareThreads() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
#endif
  return std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
}

ThreadTuner::ThreadTuner(int available) {
  available = std::max(available, 1);
  for (int n = 1; n < available && candidateCount_ < kMaxCandidates - 1; n *= 2)
    candidates_[candidateCount_++] = n;
  candidates_[candidateCount_++] = available;
}

int ThreadTuner::Choose(FormulaKind formula, int present) {
  const long pairs = static_cast<long>(present) * (present - 1) / 2;
  if (pairs < kMinTunedPairs || candidateCount_ == 1) {
    current_ = nullptr;
    return 1;
  }
  Entry& e = entries_[static_cast<std::size_t>(formula)][static_cast<std::size_t>(present)];
  current_ = &e;
  return candidates_[Index(e)];
}

void ThreadTuner::Record(double seconds) {
  if (current_ == nullptr) return;
  Entry& e = *current_;
  e.batchSeconds += seconds;
  ++e.batchSteps;
  // A trial that is plainly losing stops after its first step: on a busy
  // machine a step on threads that were taken off their cores is very slow.
  const bool losing =
      e.trial >= 0 && e.batchSeconds > kLoseMargin * e.time[e.best] * e.batchSteps;
  if (losing || (e.batchSteps >= kBatchSteps && e.batchSeconds >= kBatchSeconds)) EndBatch(e);
}

void ThreadTuner::EndBatch(Entry& e) {
  const double mean = e.batchSeconds / e.batchSteps;
  e.batchSteps = 0;
  e.batchSeconds = 0;
  if (e.trial >= 0) {
    const int d = e.trial > e.best ? 1 : 0;
    if (mean < e.time[e.best] * kWinMargin) {
      e.best = e.trial;
      e.gap[0] = e.gap[1] = kFirstGap;
      e.wait[0] = e.wait[1] = kFirstGap;
    } else {
      e.gap[d] = std::min(e.gap[d] * 2, kMaxGap);
      e.wait[d] = e.gap[d];
    }
    e.time[e.trial] = mean;
    e.trial = -1;
    return;
  }
  e.time[e.best] = mean;
  // The next trial: in the direction whose turn it is, if there is a count
  // that way and its wait is over; a direction without one lets the other go.
  for (int k = 0; k < 2; ++k) {
    const int d = (e.direction + k) % 2;
    const int next = e.best + (d == 1 ? 1 : -1);
    if (next < 0 || next >= candidateCount_) continue;
    if (d == 1 && e.best == 0 && e.time[0] < kMinParallelSeconds) continue;
    if (--e.wait[d] > 0) continue;
    e.trial = next;
    e.direction = 1 - d;
    return;
  }
}

}  // namespace orbenza
