#pragma once
// How many threads a step is worth. A thread pays only for a step with enough
// pairs to hide waking it and the two or three barriers of the step (a few
// microseconds each on an idle machine, far more on a busy one); below that
// one thread is fastest. Where it pays depends on the machine and its load,
// so the engine learns it as it runs: ThreadTuner times the steps and keeps,
// for each formula and number of present slots, the count that is fastest.

#include <array>
#include <cstdint>
#include <string_view>

#include "dynamics/FormulaSettings.h"
#include "state/SlotArray.h"

namespace orbenza {

// The hardware threads this process may run on, at least 1: its CPU affinity
// (a run under `taskset -c 0,1` counts 2), and no more than its control
// group's CPU quota allows (a container given 2.5 CPUs counts 3).
int AvailableHardwareThreads();

// The CPUs a control group's quota allows, rounded up, or 0 for no limit:
// from the text of a cgroup v2 `cpu.max` ("max 100000", "250000 100000").
int CpuMaxThreads(std::string_view cpuMax);
// The same from cgroup v1's cpu.cfs_quota_us and cpu.cfs_period_us (-1: none).
int CfsQuotaThreads(long long quota, long long period);

// Picks the threads of each step among 1, 2, 4, 8... up to `available`, and
// `available` itself. Steps of fewer than kMinTunedPairs pairs always take one
// thread and are not timed; steps under 30 microseconds on one thread are
// not tried on more. Otherwise the steps run in batches; each batch's
// mean time per step is kept for the count it used. The first batch of a case
// runs on one thread, and the second tries at once the count that would give
// each thread about 25 microseconds of that work; after that, now and then a
// batch tries the next count up or down: one 5% faster stays, and the next
// count that way is tried after one more batch. A trial's first step, which
// wakes its threads, is not counted; a trial 25% slower
// ends after its first counted step, and a trial that loses is tried again only after
// twice as many batches as before, so a count that does not pay costs a
// small, shrinking share of the run. Allocates nothing.
class ThreadTuner {
 public:
  static constexpr long kMinTunedPairs = 28;  // 8 present slots

  explicit ThreadTuner(int available);

  // The threads for the next step.
  int Choose(FormulaKind formula, int present);
  // The duration of the step just done with Choose's answer; not called for
  // steps that Choose gave one thread without timing (see Timed).
  void Record(double seconds);
  // Whether the step Choose was last asked about is timed.
  bool Timed() const { return current_ != nullptr; }

 private:
  static constexpr int kMaxCandidates = 8;

  struct Entry {
    int best = 0;          // index into candidates_ of the count in use
    int trial = -1;        // index tried by the batch in progress, or -1
    double time[kMaxCandidates] = {};  // mean seconds per step of the last batch, 0 unknown
    std::int32_t gap[2] = {8, 8};      // batches between trials downwards, upwards
    std::int32_t wait[2] = {8, 8};     // batches left until the next trial
    int direction = 1;                 // the direction of the next trial: 0 down, 1 up
    int batchSteps = 0;
    double batchSeconds = 0;
    bool measured = false;             // a batch of this case has ended
    bool warming = false;              // the trial's first step is still to come
  };

  void EndBatch(Entry& e);
  int Index(Entry& e) const { return e.trial >= 0 ? e.trial : e.best; }

  int candidates_[kMaxCandidates] = {};
  int candidateCount_ = 0;
  std::array<std::array<Entry, kSlotCount + 1>, 3> entries_{};
  Entry* current_ = nullptr;
};

}  // namespace orbenza
