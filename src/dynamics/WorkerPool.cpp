#include "dynamics/WorkerPool.h"

#include <algorithm>

namespace orbenza {
namespace {

// Spins before a wait sleeps: with a pause of 10 to 140 cycles, some 10 to 50
// microseconds, a small share of a step that pays the pool.
constexpr int kSpins = 1000;

inline void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Waits until `value` differs from `old`: spinning first, then sleeping.
template <typename T>
T AwaitChange(const std::atomic<T>& value, T old) {
  for (int spin = 0; spin < kSpins; ++spin) {
    const T now = value.load(std::memory_order_acquire);
    if (now != old) return now;
    Relax();
  }
  T now = value.load(std::memory_order_acquire);
  while (now == old) {
    value.wait(old, std::memory_order_acquire);
    now = value.load(std::memory_order_acquire);
  }
  return now;
}

}  // namespace

WorkerPool::WorkerPool(int participants) : size_(participants < 1 ? 1 : participants) {
  threads_.reserve(static_cast<std::size_t>(size_ - 1));
  for (int p = 1; p < size_; ++p) threads_.emplace_back([this, p] { Work(p); });
}

WorkerPool::~WorkerPool() {
  stop_.store(true, std::memory_order_release);
  generation_.fetch_add(1u << kParticipantBits, std::memory_order_release);
  generation_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void WorkerPool::Run(Task task, void* context, int participants) {
  participants = std::clamp(participants, 1, size_);
  participants_ = participants;
  if (participants == 1) {
    task(context, 0);
    return;
  }
  task_ = task;
  context_ = context;
  pending_.store(participants - 1, std::memory_order_relaxed);
  const std::uint32_t mask = (1u << kParticipantBits) - 1;
  const std::uint32_t old = generation_.load(std::memory_order_relaxed);
  generation_.store(((old & ~mask) + (1u << kParticipantBits)) | static_cast<std::uint32_t>(participants),
                    std::memory_order_release);
  generation_.notify_all();
  task(context, 0);
  for (int left = pending_.load(std::memory_order_acquire); left != 0;)
    left = AwaitChange(pending_, left);
}

void WorkerPool::Barrier() {
  if (participants_ == 1) return;
  const std::uint32_t round = barrierRound_.load(std::memory_order_acquire);
  if (arrived_.fetch_add(1, std::memory_order_acq_rel) == participants_ - 1) {
    arrived_.store(0, std::memory_order_relaxed);
    barrierRound_.fetch_add(1, std::memory_order_release);
    barrierRound_.notify_all();
    return;
  }
  AwaitChange(barrierRound_, round);
}

void WorkerPool::Work(int participant) {
  std::uint32_t seen = 0;
  for (;;) {
    seen = AwaitChange(generation_, seen);
    if (stop_.load(std::memory_order_acquire)) return;
    // A worker beyond this task's participants leaves it alone (a late one
    // may even see it only after it ended) and waits for the next.
    if (participant >= static_cast<int>(seen & ((1u << kParticipantBits) - 1))) continue;
    task_(context_, participant);
    if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) pending_.notify_one();
  }
}

}  // namespace orbenza
