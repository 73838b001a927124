// Steps diagnosed beside the run come back complete, in step order, with the
// values Diagnose gives on the window's thread.

#include "ui/DiagnosticsPipeline.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/FormFixture.h"

namespace orbenza::testing {
namespace {

// Three particles, slot 1 a little further out at every step.
SimulationState StateOfStep(int step) {
  SimulationState state;
  state.SlotCount = kSlotCount;
  state.Dt = 0.001L;
  PutParticle(state, 1, 1 + step / 64.0L, 0, 0, 0.5L, 0, 0);
  PutParticle(state, 2, 0, 0, 0);
  PutParticle(state, 3, 0, 2, 0, 0, -0.25L, 0);
  return state;
}

struct Taken {
  std::int64_t step;
  Extended total;
  Extended x1;
};

TEST(DiagnosticsPipelineTest, ResultsComeBackInStepOrderWithTheDirectValues) {
  FormulaSettings formula;
  formula.Formula = FormulaKind::PES;
  // Queues of 2 and 8 places: the first is full at once and makes the
  // submitting thread diagnose, the second lets the workers run ahead.
  for (const std::size_t depth : {2u, 8u}) {
    SCOPED_TRACE(depth);
    std::vector<Taken> taken;
    DiagnosticsPipeline pipeline(3, depth, [&](const DiagnosticsPipeline::Entry& e) {
      taken.push_back({e.Step, *e.Values.Total.Value, e.State.Table.X[1]});
    });
    for (int step = 0; step < 100; ++step) pipeline.Submit(StateOfStep(step), formula, step);
    pipeline.Drain(true);
    ASSERT_EQ(taken.size(), 100u);
    for (int step = 0; step < 100; ++step) {
      const SimulationState state = StateOfStep(step);
      EXPECT_EQ(taken[static_cast<std::size_t>(step)].step, step);
      EXPECT_EQ(taken[static_cast<std::size_t>(step)].x1, state.Table.X[1]);
      EXPECT_EQ(taken[static_cast<std::size_t>(step)].total,
                *analysis::Diagnose(state, formula).Total.Value);
    }
  }
}

TEST(DiagnosticsPipelineTest, ClearForgetsTheQueuedSteps) {
  std::vector<std::int64_t> steps;
  DiagnosticsPipeline pipeline(1, 64, [&](const DiagnosticsPipeline::Entry& e) {
    steps.push_back(e.Step);
  });
  for (int step = 0; step < 40; ++step) pipeline.Submit(StateOfStep(step), {}, step);
  pipeline.Clear();
  pipeline.Submit(StateOfStep(7), {}, 1000);
  pipeline.Drain(true);
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.back(), 1000);
  for (std::size_t k = 0; k + 1 < steps.size(); ++k) EXPECT_EQ(steps[k], static_cast<std::int64_t>(k));
  EXPECT_LT(steps.size(), 41u);
}

}  // namespace
}  // namespace orbenza::testing
