#pragma once
// A fixed pool of threads that run one task together and are joined before
// the caller goes on. The calling thread takes part as participant 0; a task
// may take fewer participants than the pool has, and the others stay asleep:
// only the participants are woken.
// Waits spin for a short bounded time (about 50 microseconds) before they
// sleep: the tasks of a step are short, and an idle pool costs almost no CPU
// (a sleeper looks at its word again every few milliseconds).

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace orbenza {

class WorkerPool {
 public:
  using Task = void (*)(void* context, int participant);

  explicit WorkerPool(int participants);  // 1 or more; 1 starts no thread
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int Size() const { return size_; }

  // Runs task(context, p) for p = 0..participants-1 (clamped to 1..Size()),
  // p = 0 on the calling thread; returns when every participant has finished.
  // With one participant no other thread is woken. Allocates nothing.
  void Run(Task task, void* context, int participants);
  void Run(Task task, void* context) { Run(task, context, size_); }

  // Within a task: waits until every participant has reached this point.
  void Barrier();

 private:
  void Work(int participant);

  int size_;
  std::vector<std::thread> threads_;
  // What calls a worker into a task: a count of its calls, one more each
  // Run it takes part in, with the count of its sleep on it; each on a cache
  // line of its own, so that waiting for one does not slow down the others.
  struct alignas(64) Call {
    std::atomic<std::uint32_t> Number{0};
    std::atomic<int> Sleepers{0};
  };
  std::unique_ptr<Call[]> calls_;  // by participant; [0] unused
  int participants_ = 1;  // of the task in progress; read only by its participants
  alignas(64) std::atomic<int> pending_{0};  // workers still in the task
  std::atomic<int> pendingSleepers_{0};
  alignas(64) std::atomic<int> arrived_{0};  // participants at the barrier
  std::atomic<std::uint32_t> barrierRound_{0};
  std::atomic<int> barrierSleepers_{0};
  std::atomic<bool> stop_{false};
  Task task_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace orbenza
