// The thread tuner settles on the fastest count for each case, keeps the
// steps spent on slower counts a small share, and leaves small steps alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

#include "dynamics/ThreadChoice.h"

namespace orbenza {
namespace {

struct Outcome {
  int Final = 0;          // the count chosen after the run
  double SlowShare = 0;   // share of the steps on a count other than the best
};

// `steps` steps of one case whose step takes cost(threads) seconds.
Outcome Drive(ThreadTuner& tuner, FormulaKind formula, int present, int steps, int best,
              const std::function<double(int)>& cost) {
  int slow = 0;
  int threads = 0;
  for (int s = 0; s < steps; ++s) {
    threads = tuner.Choose(formula, present);
    if (threads != best) ++slow;
    if (tuner.Timed()) tuner.Record(cost(threads));
  }
  return {threads, static_cast<double>(slow) / steps};
}

TEST(ThreadTuner, SettlesOnTheFastestCount) {
  // Step cost by threads: work shared out plus a cost per extra thread.
  const struct {
    const char* Name;
    double Work, PerThread;
    int Available, Best;
  } cases[] = {
      {"threads never pay", 20e-6, 30e-6, 8, 1},
      {"the whole pool pays", 4e-3, 1e-6, 8, 8},
      {"a middle count is best", 400e-6, 20e-6, 8, 4},
      {"an odd pool size is a candidate", 4e-3, 1e-6, 6, 6},
      {"two cores", 2e-3, 5e-6, 2, 2},
  };
  for (const auto& c : cases) {
    ThreadTuner tuner(c.Available);
    auto cost = [&](int n) { return c.Work / n + c.PerThread * (n - 1); };
    Outcome o = Drive(tuner, FormulaKind::PES, 60, 20000, c.Best, cost);
    EXPECT_EQ(o.Final, c.Best) << c.Name;
    EXPECT_LT(o.SlowShare, 0.05) << c.Name;
  }
}

TEST(ThreadTuner, FollowsAChangeOfLoad) {
  ThreadTuner tuner(8);
  bool busy = false;
  // Idle: eight threads pay. Busy: every extra thread costs more than it gives.
  auto cost = [&](int n) { return busy ? 1e-3 + 2e-3 * (n - 1) : 4e-3 / n; };
  EXPECT_EQ(Drive(tuner, FormulaKind::E, 60, 5000, 8, cost).Final, 8);
  busy = true;
  EXPECT_EQ(Drive(tuner, FormulaKind::E, 60, 20000, 1, cost).Final, 1);
}

TEST(ThreadTuner, CasesAreLearntApartAndSmallStepsTakeOneThreadUntimed) {
  ThreadTuner tuner(8);
  auto pays = [](int n) { return 4e-3 / n; };
  auto never = [](int n) { return 50e-6 * n; };
  Drive(tuner, FormulaKind::PES, 60, 5000, 8, pays);
  Drive(tuner, FormulaKind::E, 60, 5000, 1, never);
  EXPECT_EQ(tuner.Choose(FormulaKind::PES, 60), 8);
  EXPECT_EQ(tuner.Choose(FormulaKind::E, 60), 1);
  EXPECT_EQ(tuner.Choose(FormulaKind::PES, 30), 1);  // not learnt yet: starts at one
  for (int present : {0, 1, 2, 4, 7}) {
    EXPECT_EQ(tuner.Choose(FormulaKind::PES, present), 1) << present;
    EXPECT_FALSE(tuner.Timed()) << present;
  }
  EXPECT_EQ(tuner.Choose(FormulaKind::PES, 8), 1);
  EXPECT_TRUE(tuner.Timed());
  ThreadTuner single(1);
  EXPECT_EQ(single.Choose(FormulaKind::PES, 60), 1);
  EXPECT_FALSE(single.Timed());
}

}  // namespace
}  // namespace orbenza

namespace orbenza {
namespace {

// A large case reaches its best count within its first few batches, so a
// short run pays little for the learning.
TEST(ThreadTuner, ALargeStepGoesStraightToAFittingCount) {
  const struct {
    const char* Name;
    double Work, PerThread;
    int Available, Best;
  } cases[] = {
      {"60 slots under PES on 15 cores", 1.8e-3, 2e-6, 15, 15},
      {"60 slots under E on 15 cores", 300e-6, 4e-6, 15, 8},
      {"on 2 cores", 1.8e-3, 2e-6, 2, 2},
  };
  for (const auto& c : cases) {
    ThreadTuner tuner(c.Available);
    auto cost = [&](int n) { return c.Work / n + c.PerThread * (n - 1); };
    // 600 steps, as a short batch run does.
    const Outcome o = Drive(tuner, FormulaKind::PES, 60, 600, c.Best, cost);
    EXPECT_EQ(o.Final, c.Best) << c.Name;
    EXPECT_LT(o.SlowShare, 0.1) << c.Name;
  }
}

TEST(AvailableThreads, ControlGroupQuotas) {
  const struct {
    const char* CpuMax;
    int Threads;
  } v2[] = {{"max 100000\n", 0},     {"200000 100000\n", 2}, {"250000 100000", 3},
            {"50000 100000\n", 1},   {"100000", 1},          {"", 0},
            {"garbage 100000", 0},   {"-1 100000", 0}};
  for (const auto& c : v2) EXPECT_EQ(CpuMaxThreads(c.CpuMax), c.Threads) << c.CpuMax;
  EXPECT_EQ(CfsQuotaThreads(-1, 100000), 0);
  EXPECT_EQ(CfsQuotaThreads(150000, 100000), 2);
  EXPECT_EQ(CfsQuotaThreads(100000, 0), 0);
  const int available = AvailableHardwareThreads();
  EXPECT_GE(available, 1);
  EXPECT_LE(available, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
}

}  // namespace
}  // namespace orbenza
