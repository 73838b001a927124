#pragma once
// The queue of a diagnosis beside a run and the threads that work on it. The
// ring holds a fixed number of places, oldest first; the first Claimed() of
// the queued places have been taken up by some thread. Neither class locks:
// their owner guards every call with its one mutex. Standard C++ only.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace orbenza::analysis {

template <typename Place>
class PlaceRing {
 public:
  // Waiting places that wake a worker, at most: a wake-up per step would cost
  // a small system more than its diagnosis.
  static constexpr std::size_t kWakeBatch = 64;

  // `depth` places, at least 2; a batch is half of them, at most kWakeBatch.
  explicit PlaceRing(std::size_t depth) : places_(std::max<std::size_t>(depth, 2)) {
    for (auto& place : places_) place = std::make_unique<Place>();
    wakeAt_ = std::clamp<std::size_t>(places_.size() / 2, 1, kWakeBatch);
  }

  std::size_t Count() const { return count_; }
  std::size_t Claimed() const { return claimed_; }
  std::size_t Waiting() const { return count_ - claimed_; }
  std::size_t WakeAt() const { return wakeAt_; }
  bool Full() const { return count_ == places_.size(); }
  // Whether a worker that has just claimed a place should wake one more: two
  // batches wait, so the workers at work fall behind. A worker woken a little
  // late finds somewhat more than a batch, which is no reason: the second
  // thread would be woken onto the same core and only take turns with it.
  bool Behind() const { return Waiting() >= 2 * wakeAt_; }

  // The k-th queued place, 0 the oldest; k = Count() is the next free one.
  Place& At(std::size_t k) { return *places_[(head_ + k) % places_.size()]; }
  // The oldest place nobody has taken up, now taken; nullptr when none waits.
  Place* Claim() { return claimed_ == count_ ? nullptr : &At(claimed_++); }
  // The next free place, now queued; the ring must not be Full().
  Place& Append() { return At(count_++); }
  // Takes the oldest place, which was claimed, off the queue.
  void PopOldest() {
    head_ = (head_ + 1) % places_.size();
    --count_;
    --claimed_;
  }
  // Forgets every queued place (the caller frees them).
  void Clear() { head_ = count_ = claimed_ = 0; }

 private:
  std::vector<std::unique_ptr<Place>> places_;
  std::size_t wakeAt_ = 1;
  std::size_t head_ = 0;
  std::size_t count_ = 0;
  std::size_t claimed_ = 0;
};

// Threads that each run their owner's work loop until it is told to stop.
class WorkerThreads {
 public:
  // Starts `count` threads (at least 1) running `loop`.
  template <typename Loop>
  void Start(int count, Loop loop) {
    for (int k = 0; k < std::max(count, 1); ++k) threads_.emplace_back(loop);
  }
  // Sets `stop` under `mutex`, wakes every thread waiting on `wake` and joins
  // them all; a thread finishes the work in its hands first.
  void Stop(std::mutex& mutex, bool& stop, std::condition_variable& wake) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop = true;
    }
    wake.notify_all();
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
  }
  int Count() const { return static_cast<int>(threads_.size()); }

 private:
  std::vector<std::thread> threads_;
};

}  // namespace orbenza::analysis
