// Steps diagnosed beside the run come back complete, in step order, one sink
// call at a time, with the values Diagnose gives on the window's thread; a
// fault of the sink comes back to the submitting thread.

#include "analysis/DiagnosticsPipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "dynamics/StepEngine.h"
#include "support/Particles.h"
#include "support/SameDiagnostics.h"

namespace orbenza::testing {
namespace {

using analysis::DiagnosticsPipeline;

// A slot with parameters 1 at (x, y, z) with velocity (ux, uy, uz).
void PutParticle(SimulationState& state, int slot, Extended x, Extended y, Extended z,
                 Extended ux = 0, Extended uy = 0, Extended uz = 0) {
  PlaceParticle(state, slot, x, y, z, ux, uy, uz);
  SetParameters(state, slot, 1, 1, 1, 1, 1);
}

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

// Steps queued for their state alone (the batch run's steps between two rows
// at which slots were removed) come back in their place with their state.
TEST(DiagnosticsPipelineTest, StepsWantedForTheirStateAloneKeepTheirPlace) {
  using Wanted = DiagnosticsPipeline::Wanted;
  std::vector<Taken> taken;
  std::vector<Wanted> wanted;
  DiagnosticsPipeline pipeline(2, 8, [&](const DiagnosticsPipeline::Entry& e) {
    taken.push_back({e.Step, e.What == Wanted::Values ? *e.Values.Total.Value : 0,
                     e.State.Table.X[1]});
    wanted.push_back(e.What);
  });
  for (int step = 0; step < 60; ++step)
    pipeline.Submit(StateOfStep(step), {}, step,
                    step % 3 == 0 ? Wanted::Values : Wanted::StateOnly);
  pipeline.Drain(true);
  ASSERT_EQ(taken.size(), 60u);
  for (int step = 0; step < 60; ++step) {
    const std::size_t k = static_cast<std::size_t>(step);
    const SimulationState state = StateOfStep(step);
    EXPECT_EQ(taken[k].step, step);
    EXPECT_EQ(taken[k].x1, state.Table.X[1]);
    EXPECT_EQ(wanted[k], step % 3 == 0 ? Wanted::Values : Wanted::StateOnly);
    if (step % 3 == 0) {
      EXPECT_EQ(taken[k].total, *analysis::Diagnose(state, {}).Total.Value);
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

// The workers hand results over themselves: a slow sink must still be called
// one step at a time, in order, and Drain(true) must wait for its last call.
TEST(DiagnosticsPipelineTest, SinkCallsNeverOverlapAndDrainWaitsForTheLast) {
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  std::vector<std::int64_t> steps;
  DiagnosticsPipeline pipeline(3, 64, [&](const DiagnosticsPipeline::Entry& e) {
    if (++inside > 1) overlapped = true;
    std::this_thread::sleep_for(std::chrono::microseconds(50));
    steps.push_back(e.Step);
    --inside;
  });
  constexpr int kSteps = 400;
  for (int step = 0; step < kSteps; ++step) pipeline.Submit(StateOfStep(step % 8), {}, step);
  pipeline.Drain(true);
  EXPECT_TRUE(pipeline.Idle());
  EXPECT_FALSE(overlapped);
  ASSERT_EQ(steps.size(), static_cast<std::size_t>(kSteps));
  for (int step = 0; step < kSteps; ++step) EXPECT_EQ(steps[static_cast<std::size_t>(step)], step);
}

// Fewer steps than wake a worker: Drain(false) has them diagnosed and handed
// over without the caller waiting, which the window's last redraws rely on.
TEST(DiagnosticsPipelineTest, DrainWithoutWaitingHasTheLastStepsHandedOver) {
  std::atomic<std::size_t> taken{0};
  DiagnosticsPipeline pipeline(1, 256, [&](const DiagnosticsPipeline::Entry&) { ++taken; });
  for (int step = 0; step < 5; ++step) pipeline.Submit(StateOfStep(step), {}, step);
  EXPECT_FALSE(pipeline.Idle());
  pipeline.Drain(false);
  for (int wait = 0; wait < 1000 && !pipeline.Idle(); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(pipeline.Idle());
  EXPECT_EQ(taken, 5u);
}

TEST(DiagnosticsPipelineTest, ASinkFaultIsThrownOnTheSubmittingThreadAndLaterStepsGoOn) {
  std::vector<std::int64_t> steps;
  DiagnosticsPipeline pipeline(2, 16, [&](const DiagnosticsPipeline::Entry& e) {
    if (e.Step == 5) throw std::runtime_error("no room for the record");
    steps.push_back(e.Step);
  });
  std::string fault;
  try {
    for (int step = 0; step < 40; ++step) pipeline.Submit(StateOfStep(step), {}, step);
    pipeline.Drain(true);
  } catch (const std::runtime_error& e) {
    fault = e.what();
  }
  EXPECT_EQ(fault, "no room for the record");
  pipeline.Drain(true);
  pipeline.Submit(StateOfStep(0), {}, 40);
  pipeline.Drain(true);
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.back(), 40);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), 5), 0);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), 6), 1) << "the step after the fault";
}

// A step held for the next one takes that step's start values only when they
// are of its very state under its formula: after a change between the two
// steps (an edit, a slot removed, another law) it is diagnosed on its own, and
// either way its values are Diagnose's of the state it was submitted with.
TEST(DiagnosticsPipelineTest, AHeldStepTakesTheNextStepsValuesOnlyWhenTheyAreOfItsState) {
  const struct {
    const char* name;
    FormulaKind formula;
    void (*change)(SimulationState&, FormulaSettings&);
    bool fromNextStep;
  } cases[] = {
      {"nothing between, E", FormulaKind::E, [](SimulationState&, FormulaSettings&) {}, true},
      {"nothing between, PE", FormulaKind::PE, [](SimulationState&, FormulaSettings&) {}, true},
      {"nothing between, PES", FormulaKind::PES, [](SimulationState&, FormulaSettings&) {}, true},
      {"a parameter edited", FormulaKind::PES,
       [](SimulationState& s, FormulaSettings&) { s.Table.C[2] = 3; }, false},
      {"a position edited", FormulaKind::E,
       [](SimulationState& s, FormulaSettings&) { s.Table.X[3] += 0.25L; }, false},
      {"a velocity edited", FormulaKind::E,
       [](SimulationState& s, FormulaSettings&) { s.Table.Uy[1] = 2; }, false},
      {"a slot removed", FormulaKind::PE,
       [](SimulationState& s, FormulaSettings&) { s.Table.Present[2] = 0; }, false},
      {"another formula", FormulaKind::PES,
       [](SimulationState&, FormulaSettings& f) { f.Formula = FormulaKind::E; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<DiagnosticsPipeline::Entry> taken;
    DiagnosticsPipeline pipeline(2, 8, [&](const DiagnosticsPipeline::Entry& e) { taken.push_back(e); });
    StepEngine engine(1);
    engine.SetPotentialOn(true, true);
    StepSettings settings;
    settings.Formula.Formula = c.formula;
    SimulationState state = StateOfStep(0);
    std::int32_t count = 0;
    engine.Step(state, settings, count);
    pipeline.Submit(state, settings.Formula, 1, DiagnosticsPipeline::Wanted::Values, &engine);
    const SimulationState held = state;
    const FormulaSettings heldFormula = settings.Formula;
    EXPECT_TRUE(pipeline.Holding());
    c.change(state, settings.Formula);
    engine.Step(state, settings, count);
    pipeline.Attach(engine);
    EXPECT_FALSE(pipeline.Holding());
    pipeline.Drain(true);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].Step, 1);
    EXPECT_EQ(taken[0].FromNextStep, c.fromNextStep);
    ExpectSameDiagnostics(taken[0].Values, analysis::Diagnose(held, heldFormula));
  }
}

// A held step that no step follows is diagnosed on its own, whether Release,
// Drain or the next Submit lets it go; Clear forgets it.
TEST(DiagnosticsPipelineTest, AHeldStepWithoutANextStepIsDiagnosedOnItsOwn) {
  FormulaSettings formula;
  formula.Formula = FormulaKind::PES;
  StepEngine engine(1);
  engine.SetPotentialOn(true, true);
  for (int way = 0; way < 4; ++way) {
    SCOPED_TRACE(way);
    std::vector<DiagnosticsPipeline::Entry> taken;
    DiagnosticsPipeline pipeline(1, 4, [&](const DiagnosticsPipeline::Entry& e) { taken.push_back(e); });
    pipeline.Submit(StateOfStep(3), formula, 3, DiagnosticsPipeline::Wanted::Values, &engine);
    if (way == 0) pipeline.Release();
    if (way == 1) pipeline.Submit(StateOfStep(9), formula, 4);
    if (way == 3) pipeline.Clear();
    pipeline.Drain(true);
    if (way == 3) {
      EXPECT_TRUE(taken.empty());
      continue;
    }
    ASSERT_GE(taken.size(), 1u);
    EXPECT_EQ(taken[0].Step, 3);
    EXPECT_FALSE(taken[0].FromNextStep);
    ExpectSameDiagnostics(taken[0].Values, analysis::Diagnose(StateOfStep(3), formula));
    EXPECT_TRUE(pipeline.Idle());
  }
}

}  // namespace
}  // namespace orbenza::testing
