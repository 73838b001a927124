#pragma once
// A fixed pool of threads that run one task together and are joined before
// the caller goes on. The calling thread takes part as participant 0. Waits
// spin briefly before they sleep: the tasks of a step are short.

#include <atomic>
#include <cstdint>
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

  // Runs task(context, p) for p = 0..Size()-1, p = 0 on the calling thread;
  // returns when every participant has finished. Allocates nothing.
  void Run(Task task, void* context);

  // Within a task: waits until every participant has reached this point.
  void Barrier();

 private:
  void Work(int participant);

  int size_;
  std::vector<std::thread> threads_;
  std::atomic<std::uint32_t> generation_{0};  // one more for each Run
  std::atomic<int> pending_{0};               // workers still in the task
  std::atomic<int> arrived_{0};               // participants at the barrier
  std::atomic<std::uint32_t> barrierRound_{0};
  std::atomic<bool> stop_{false};
  Task task_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace orbenza
