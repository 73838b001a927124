#include "dynamics/WorkerPool.h"

#include <algorithm>
#include <memory>
#include <cstdint>

#if defined(__linux__)
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <ctime>
#endif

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

// A sleep on a word lasts at most this long before it looks again, so that
// even a wake-up the system lost costs a few milliseconds, never a hang.
constexpr long kSleepLimitNanoseconds = 5'000'000;

// Sleeps while the 32-bit word at `word` holds `old` (or until woken, or the
// limit). The kernel compares and sleeps in one step, so a change made before
// the sleep begins is never slept through.
template <typename T>
void SleepWhile(const std::atomic<T>& word, T old) {
  static_assert(sizeof(T) == 4 && std::atomic<T>::is_always_lock_free);
#if defined(__linux__)
  const timespec limit{0, kSleepLimitNanoseconds};
  syscall(SYS_futex, reinterpret_cast<const std::uint32_t*>(&word), FUTEX_WAIT_PRIVATE,
          static_cast<std::uint32_t>(old), &limit, nullptr, 0);
#else
  word.wait(old, std::memory_order_seq_cst);
#endif
}

template <typename T>
void WakeAll(std::atomic<T>& word) {
#if defined(__linux__)
  syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAKE_PRIVATE, INT_MAX,
          nullptr, nullptr, 0);
#else
  word.notify_all();
#endif
}

// Waits until `value` differs from `old`: spinning first, then sleeping. A
// sleeper counts itself in the word's `sleepers` before it looks at the word a
// last time; a change is stored before Wake looks at `sleepers` (both
// sequentially consistent), so either the sleeper sees the change or the
// changer sees the sleeper and wakes it.
template <typename T>
T AwaitChange(const std::atomic<T>& value, T old, std::atomic<int>& sleepers,
              int spins = kSpins) {
  for (int spin = 0; spin < spins; ++spin) {
    const T now = value.load(std::memory_order_acquire);
    if (now != old) return now;
    Relax();
  }
  for (;;) {
    T now = value.load(std::memory_order_acquire);
    if (now != old) return now;
    sleepers.fetch_add(1, std::memory_order_seq_cst);
    now = value.load(std::memory_order_seq_cst);
    if (now == old) SleepWhile(value, old);
    sleepers.fetch_sub(1, std::memory_order_seq_cst);
  }
}

// Wakes the sleepers on `value` after a change to it; no system call while
// nobody sleeps on it.
template <typename T>
void Wake(std::atomic<T>& value, const std::atomic<int>& sleepers) {
  if (sleepers.load(std::memory_order_seq_cst) > 0) WakeAll(value);
}

}  // namespace

WorkerPool::WorkerPool(int participants)
    : size_(participants < 1 ? 1 : participants),
      calls_(std::make_unique<Call[]>(static_cast<std::size_t>(size_))) {
  threads_.reserve(static_cast<std::size_t>(size_ - 1));
  for (int p = 1; p < size_; ++p) threads_.emplace_back([this, p] { Work(p); });
}

WorkerPool::~WorkerPool() {
  stop_.store(true, std::memory_order_seq_cst);
  for (int p = 1; p < size_; ++p) {
    Call& call = calls_[static_cast<std::size_t>(p)];
    call.Number.fetch_add(1, std::memory_order_seq_cst);
    WakeAll(call.Number);
  }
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
  // Only the participants are called; the others sleep on.
  for (int p = 1; p < participants; ++p) {
    Call& call = calls_[static_cast<std::size_t>(p)];
    call.Number.fetch_add(1, std::memory_order_seq_cst);
    Wake(call.Number, call.Sleepers);
  }
  task(context, 0);
  for (int left = pending_.load(std::memory_order_acquire); left != 0;)
    left = AwaitChange(pending_, left, pendingSleepers_);
}

void WorkerPool::Barrier() {
  if (participants_ == 1) return;
  const std::uint32_t round = barrierRound_.load(std::memory_order_acquire);
  if (arrived_.fetch_add(1, std::memory_order_acq_rel) == participants_ - 1) {
    arrived_.store(0, std::memory_order_relaxed);
    barrierRound_.fetch_add(1, std::memory_order_seq_cst);
    Wake(barrierRound_, barrierSleepers_);
    return;
  }
  AwaitChange(barrierRound_, round, barrierSleepers_);
}

void WorkerPool::Work(int participant) {
  Call& call = calls_[static_cast<std::size_t>(participant)];
  std::uint32_t seen = 0;
  for (;;) {
    seen = AwaitChange(call.Number, seen, call.Sleepers);
    if (stop_.load(std::memory_order_acquire)) return;
    task_(context_, participant);
    if (pending_.fetch_sub(1, std::memory_order_seq_cst) == 1) Wake(pending_, pendingSleepers_);
  }
}

}  // namespace orbenza
