// The worker pool runs a task on exactly the participants asked for, each
// once, however the count changes from one run to the next, and its barrier
// holds every participant until all have arrived.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <vector>

#include "dynamics/WorkerPool.h"

namespace orbenza {
namespace {

struct Tally {
  WorkerPool* pool = nullptr;
  std::vector<std::atomic<int>> runs = std::vector<std::atomic<int>>(16);
  std::atomic<int> beforeBarrier{0};
  std::atomic<int> sawAllArrived{0};
  int participants = 0;

  static void Task(void* context, int participant) {
    auto& t = *static_cast<Tally*>(context);
    t.runs[static_cast<std::size_t>(participant)].fetch_add(1);
    t.beforeBarrier.fetch_add(1);
    t.pool->Barrier();
    if (t.beforeBarrier.load() == t.participants) t.sawAllArrived.fetch_add(1);
  }
};

TEST(WorkerPool, EachParticipantRunsOnceAndTheOthersNot) {
  // Pool size, then the participants of successive runs: growing, shrinking,
  // the whole pool, one alone, and counts beyond the pool (clamped).
  const struct {
    int Size;
    std::vector<int> Counts;
  } cases[] = {{1, {1, 0, 5}},
               {2, {2, 1, 2, 1, 1, 2}},
               {4, {4, 1, 3, 2, 4, 1, 1, 4, 9, -1}},
               {8, {8, 2, 8, 5, 1, 8, 3}}};
  for (const auto& c : cases) {
    WorkerPool pool(c.Size);
    for (int repeat = 0; repeat < 200; ++repeat) {
      for (int count : c.Counts) {
        const int expected = count < 1 ? 1 : count > c.Size ? c.Size : count;
        Tally tally;
        tally.pool = &pool;
        tally.participants = expected;
        pool.Run(&Tally::Task, &tally, count);
        for (int p = 0; p < 16; ++p)
          ASSERT_EQ(tally.runs[static_cast<std::size_t>(p)].load(), p < expected ? 1 : 0)
              << "size " << c.Size << " count " << count << " participant " << p;
        ASSERT_EQ(tally.sawAllArrived.load(), expected) << "size " << c.Size << " count " << count;
      }
    }
  }
}

// Runs that start just as the workers give up spinning and go to sleep: the
// gap before each run is drawn around the spinning time, so many runs begin
// while a worker is on its way to sleep. A wake-up lost there used to leave the
// pool waiting for ever at the first barrier.
TEST(WorkerPool, RunsStartingAsTheWorkersFallAsleepAllComplete) {
  WorkerPool pool(4);
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> gapMicroseconds(0, 120);
  std::uniform_int_distribution<int> participants(2, 4);
  for (int run = 0; run < 4000; ++run) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(gapMicroseconds(rng));
    while (std::chrono::steady_clock::now() < until) {
    }
    Tally tally;
    tally.pool = &pool;
    tally.participants = participants(rng);
    pool.Run(&Tally::Task, &tally, tally.participants);
    ASSERT_EQ(tally.sawAllArrived.load(), tally.participants) << "run " << run;
  }
}

}  // namespace
}  // namespace orbenza
