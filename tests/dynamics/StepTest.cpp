/*
 * Checks one time step of the particle simulation and the loop that repeats it, by placing a few
 * particles and comparing the table with values worked out by hand. A test starts from EmptyState,
 * fills slots, and passes state, settings and a counter to a StepEngine with a chosen thread
 * count. In the RunLoop tests a ScriptedHost supplies the settings and is called back after a
 * completed step, where it can stop the run or alter the state. Fault tests expect a
 * FloatingPointError named after the first faulting operation, and the particle data as it was
 * before the failed step.
 */
#include "dynamics/RunLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <functional>
#include <string>
#include <vector>

#include "Slots.h"
#include "dynamics/ThreadChoice.h"
#include "state/Errors.h"
#include "support/LiteralReference.h"

namespace orbenza {
namespace {

using testing::EmptyState;
using testing::Place;
using testing::SetVelocity;

// PES with every group omitted: no interaction at all for r > 0.
StepSettings NoInteraction(bool cool = false) {
  StepSettings s;
  s.Formula.Formula = FormulaKind::PES;
  // Particles then move in straight lines, so expected positions are plain sums. Two particles in
  // the same place still fault with 0 / 0, which FaultLeavesTheLastCompleteStep relies on.
  s.Formula.Omit16 = s.Formula.Omit2 = s.Formula.Omit35 = true;
  s.Cool = cool;
  return s;
}

// Runs one step on `threads` threads and expects it to fail with `message`.
void ExpectStepFault(SimulationState& state, const StepSettings& settings, int threads,
                     const char* message, std::int32_t count = 0) {
  // The counter arrives by value, so whatever the step does to it stays in this helper. Callers
  // check the state themselves afterwards.
  StepEngine engine(threads);
  try {
    engine.Step(state, settings, count);
    ADD_FAILURE() << "no fault";
  } catch (const FloatingPointError& e) {
    EXPECT_STREQ(e.what(), message);
  }
}

// One pair of slots and the expected fate of both: a pair is removed together or not at all. Slot
// numbers matter because their parity decides whether two particles can annihilate.
struct AnnihilationCase {
  const char* name;
  int first, second;
  Extended dx, dy, dz;  // offset of the second particle from the first
  Extended distance;
  bool removed;
};

// The limit applies to each axis separately and is strict. The first row is about 0.0114 apart in
// a straight line, beyond 0.01, yet is removed because no single coordinate differs by 0.01 or
// more. The row with 0.25 uses a value that binary holds exactly, so the difference equals the
// limit and the pair stays.
TEST(Step, AnnihilatesOppositeParityWithinTheCube) {
  const AnnihilationCase cases[] = {
      {"opposite parity, close", 1, 2, 0.005L, -0.005L, 0.009L, 0.01L, true},
      {"opposite parity, same point", 7, 12, 0, 0, 0, 0.01L, true},
      {"opposite parity, even slot first", 2, 9, 0.009L, 0.009L, -0.009L, 0.01L, true},
      {"equal parity, same point", 1, 3, 0, 0, 0, 0.01L, false},
      {"equal parity, even slots", 2, 4, 0.001L, 0, 0, 0.01L, false},
      {"one coordinate too far", 1, 2, 0.005L, 0.02L, 0, 0.01L, false},
      {"difference equal to the distance", 1, 2, 0.25L, 0, 0, 0.25L, false},
      {"zero distance", 1, 2, 0, 0, 0, 0, false},
      {"negative distance", 1, 2, 0, 0, 0, -1, false},
  };
  for (const AnnihilationCase& c : cases) {
    SCOPED_TRACE(c.name);
    SimulationState state = EmptyState();
    state.AnnEnabled = 1;
    state.AnnDistance = c.distance;
    state.Dt = 1;
    // The second particle arrives during the step: the test reads the
    // committed positions of the step.
    Place(state, c.first, 1, 2, 3);
    // With Dt 1 and velocity -1 the particle ends at 1 + dx: for dx = 0.005 it goes from 2.005 to
    // 1.005, next to the first one at 1. Before the move the pair is too far apart in x for the
    // limits used here, so a check on the old positions would remove nobody. Starting apart also
    // keeps the same-point rows from faulting in the force pass.
    Place(state, c.second, 2 + c.dx, 2 + c.dy, 3 + c.dz);
    SetVelocity(state, c.second, -1);
    StepEngine engine(1);
    std::int32_t count = 0;
    engine.Step(state, NoInteraction(), count);
    EXPECT_EQ(state.IsPresent(c.first), !c.removed);
    EXPECT_EQ(state.IsPresent(c.second), !c.removed);
    EXPECT_EQ(state.Table.X[c.first], 1);  // nothing else of the slots changes
  }
}

// The pair has opposite parity and is 0.001 apart, well inside the 0.01 limit, so the switch left
// at 0 by EmptyState is what keeps it.
TEST(Step, AnnihilationOffKeepsEveryone) {
  SimulationState state = EmptyState();
  Place(state, 1, 0);
  Place(state, 2, 0.001L);
  StepEngine engine(1);
  std::int32_t count = 0;
  engine.Step(state, NoInteraction(), count);
  EXPECT_TRUE(state.IsPresent(1) && state.IsPresent(2));
}

// A particle can be used up by one partner only. Slot 1 is within reach of both 2 and 4 and takes
// 2; slots 3 and 4, 0.0025 apart, then form a second pair, so all four disappear.
TEST(Step, FirstQualifyingPairIsRemovedAndPartnersStay) {
  SimulationState state = EmptyState();
  state.AnnEnabled = 1;
  state.Dt = 0;
  Place(state, 1, 0);
  Place(state, 2, 0.001L);
  Place(state, 4, -0.001L);
  Place(state, 3, 0.0015L);  // close to 2 and 4 as well, but both partners are gone or taken
  StepEngine engine(1);
  std::int32_t count = 0;
  engine.Step(state, NoInteraction(), count);
  EXPECT_FALSE(state.IsPresent(1));
  EXPECT_FALSE(state.IsPresent(2));
  EXPECT_FALSE(state.IsPresent(3));
  EXPECT_FALSE(state.IsPresent(4));

  // Without slot 3, slot 4 has no partner left: slot 1 went with slot 2, and slot 2 has the same
  // parity as 4. If slot 1 could remove two partners, slot 4 would be gone too.
  state = EmptyState();
  state.AnnEnabled = 1;
  state.Dt = 0;
  Place(state, 1, 0);
  Place(state, 2, 0.001L);
  Place(state, 4, -0.001L);
  engine.Step(state, NoInteraction(), count);
  EXPECT_FALSE(state.IsPresent(1));
  EXPECT_FALSE(state.IsPresent(2));
  EXPECT_TRUE(state.IsPresent(4));
}

// The position must use the velocity already updated in the same step. In the cool row the
// velocity drops from 1 to 0.99 first, giving 2 + 0.99 * 0.5 = 2.495; moving with the old velocity
// would give 2.5. Cooling does not depend on Dt, so it acts even when Dt is 0.
TEST(Step, VelocityFirstThenPosition) {
  struct Case {
    const char* name;
    bool cool;
    Extended dt;
    Extended velocity, position;
  };
  const Case cases[] = {
      {"cool", true, 0.5L, 0.99L * 1.0L, 2 + 0.99L * 0.5L},
      {"no cool", false, 0.5L, 1, 2.5L},
      {"dt 0 with cool", true, 0, 0.99L, 2},
      {"negative dt", false, -0.25L, 1, 1.75L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulationState state = EmptyState();
    state.Dt = c.dt;
    Place(state, 1, 2);
    SetVelocity(state, 1, 1);
    StepEngine engine(2);
    std::int32_t count = 0;
    engine.Step(state, NoInteraction(c.cool), count);
    const ParticleTable& t = state.Table;
    EXPECT_EQ(t.Ux[1], c.velocity);
    EXPECT_EQ(t.NextUx[1], c.velocity);
    EXPECT_EQ(t.X[1], c.position);
    EXPECT_EQ(t.NextX[1], c.position);
    EXPECT_EQ(t.DrawX[1], c.position);
    EXPECT_EQ(t.Y[1], 0);
  }
}

// Slot 1 keeps its velocity but loses its presence mark. Had it been integrated, X would be near
// 2.001, and DrawX would have left the 0 it started with.
TEST(Step, AbsentSlotsAreNotMoved) {
  SimulationState state = EmptyState();
  Place(state, 1, 2);
  SetVelocity(state, 1, 1);
  state.Table.Present[1] = 0;
  Place(state, 2, 0);
  Place(state, 3, 1);
  StepEngine engine(1);
  std::int32_t count = 0;
  engine.Step(state, StepSettings{}, count);
  EXPECT_EQ(state.Table.X[1], 2);
  EXPECT_EQ(state.Table.DrawX[1], 0);
}

// A host that stops the run after a number of steps and records what it saw.
class ScriptedHost : public RunHost {
 public:
  // Keeps a reference to the state, which must outlive the host. A stopAfter of -1 never matches
  // the step count, so such a host never ends the run itself.
  ScriptedHost(SimulationState& state, int stopAfter, StepSettings settings)
      : settings_(settings), state_(state), stopAfter_(stopAfter) {}
  StepSettings CurrentSettings() override {
    ++reads;
    return settings_;
  }
  // The stop flag is set before the hook runs, so the hook sees the final flag and may still
  // change state or settings for the next step.
  void AfterStep() override {
    counts += std::to_string(state_.TimeCounter) + " ";
    if (++steps == stopAfter_) state_.Stopped = true;
    if (onStep) onStep(steps);
  }
  StepSettings settings_;
  int reads = 0;
  int steps = 0;
  std::string counts;
  // Optional; called with the number of steps completed so far, starting at 1.
  std::function<void(int)> onStep;

 private:
  SimulationState& state_;
  int stopAfter_;
};

// The stop flag is looked at after a step, not before the first one, so a run that starts stopped
// still advances once. The second run continues from the count of 1 left by the first, hence 2, 3,
// 4.
TEST(RunLoop, StepsUntilStoppedAndCountsOn) {
  SimulationState state = EmptyState();
  Place(state, 1, 0);
  StepEngine engine(1);
  state.Stopped = true;  // already set: still one step
  ScriptedHost once(state, -1, NoInteraction());
  RunLoop(state, engine, once, state.TimeCounter);
  EXPECT_EQ(once.steps, 1);
  EXPECT_EQ(once.reads, 1);

  state.Stopped = false;
  ScriptedHost three(state, 3, NoInteraction());
  RunLoop(state, engine, three, state.TimeCounter);
  EXPECT_EQ(three.counts, "2 3 4 ");
  EXPECT_EQ(three.reads, 3);
}

// The loop counts from its last argument, not from the state. The reset to 0 after step 1 is
// overwritten by 12 at the next step instead of leading to 1.
TEST(RunLoop, OwnCountOvertakesAResetDuringTheRun) {
  SimulationState state = EmptyState();
  Place(state, 1, 0);
  StepEngine engine(1);
  state.Stopped = false;
  ScriptedHost host(state, 3, NoInteraction());
  host.onStep = [&](int step) {
    if (step == 1) state.TimeCounter = 0;
  };
  RunLoop(state, engine, host, 10);
  EXPECT_EQ(host.counts, "11 12 13 ");
  EXPECT_EQ(state.TimeCounter, 13);
}

TEST(RunLoop, SettingsAreReadAtEveryStep) {
  SimulationState state = EmptyState();
  state.Dt = 1;
  Place(state, 1, 0);
  SetVelocity(state, 1, 1);
  StepEngine engine(1);
  state.Stopped = false;
  ScriptedHost host(state, 2, NoInteraction(false));
  // The hook runs after step 1 has used the uncooled settings, so that step moves the particle
  // from 0 to 1 at velocity 1. Step 2 cools to 0.99 first and ends at 1.99; settings read once per
  // run would end at 2.
  host.onStep = [&](int) { host.settings_.Cool = true; };
  RunLoop(state, engine, host, 0);
  EXPECT_EQ(state.Table.Ux[1], 0.99L);
  EXPECT_EQ(state.Table.X[1], 1 + 0.99L);
}

TEST(RunLoop, FaultLeavesTheLastCompleteStep) {
  // Slot 2 moves onto slot 1 at the end of step 3; step 4 divides 0 by 0.
  for (int threads : {1, 2}) {
    SCOPED_TRACE(threads);
    SimulationState state = EmptyState();
    state.Dt = 1;
    Place(state, 1, 0);
    Place(state, 2, 3);
    Place(state, 5, 10);
    SetVelocity(state, 2, -1);
    SetVelocity(state, 5, 0.5L);
    StepEngine engine(threads);
    state.Stopped = false;
    // This host never stops the run, so the fault has to end it.
    ScriptedHost host(state, -1, NoInteraction());
    try {
      RunLoop(state, engine, host, state.TimeCounter);
      ADD_FAILURE() << "the run did not fault";
    } catch (const FloatingPointError& e) {
      EXPECT_STREQ(e.what(), "Invalid floating point operation");
    }
    // AfterStep is not called for the failed step, and the counter stays at 3. Slot 5, which takes
    // no part in the collision, must also stay at 11.5 rather than reach 12.
    EXPECT_EQ(host.steps, 3);
    EXPECT_EQ(state.TimeCounter, 3);
    const ParticleTable& t = state.Table;
    EXPECT_EQ(t.X[2], 0);
    EXPECT_EQ(t.X[5], 11.5L);
    // Working and draw values must agree with the committed ones, otherwise the next run would
    // start from remains of step 4.
    for (int i : {1, 2, 5}) {
      EXPECT_EQ(t.NextX[i], t.X[i]);
      EXPECT_EQ(t.NextUx[i], t.Ux[i]);
      EXPECT_EQ(t.DrawX[i], t.X[i]);
      EXPECT_TRUE(state.IsPresent(i));
    }

    // The next run starts from there once the pair is separated.
    state.Table.Present[1] = 0;
    ScriptedHost next(state, 1, NoInteraction());
    RunLoop(state, engine, next, state.TimeCounter);
    EXPECT_EQ(state.TimeCounter, 4);
    EXPECT_EQ(t.X[2], -1);
    EXPECT_EQ(t.X[5], 12);
  }
}

TEST(Step, FaultMessagesNameTheFirstFault) {
  // The partner's B comes first in a row and its A last, while Place takes A before B.
  struct Case {
    const char* name;
    FormulaKind formula;
    Extended partnerB;
    Extended partnerX;
    Extended partnerY;
    Extended partnerA;
    const char* message;
  };
  const Case cases[] = {
      {"PES B = 0: division before the NaN that follows", FormulaKind::PES, 0, 1, 0, 1,
       "Floating point division by zero"},
      {"E same place", FormulaKind::E, 1, 0, 0, 1, "Invalid floating point operation"},
      {"E overflow", FormulaKind::E, -20000, 1, 0, 1, "Floating point overflow"},
      {"PE overflow", FormulaKind::PE, 100000, 2, 0, 1, "Floating point overflow"},
  };
  for (const Case& c : cases) {
    for (int threads : {1, 3}) {
      SCOPED_TRACE(std::string(c.name) + " threads " + std::to_string(threads));
      SimulationState state = EmptyState();
      Place(state, 1, 0);
      Place(state, 2, c.partnerX, c.partnerY, 0, c.partnerA, c.partnerB);
      // Slot 3 is far away and moving, so a step that committed part of its work before failing
      // would show up in its position.
      Place(state, 3, 50, 50, 50);
      SetVelocity(state, 3, 1, 1, 1);
      const SimulationState before = state;
      StepSettings settings;
      settings.Formula.Formula = c.formula;
      ExpectStepFault(state, settings, threads, c.message);
      EXPECT_TRUE(testing::SameDynamics(state, before));
    }
  }
}

// Slot 2 shares slot 1's x, so it adds no fault to the x pass. If both axes were handled partner
// by partner, slot 2's y overflow would come before slot 3 and change the message.
TEST(Step, FaultOrderFollowsSlotsThenAxesThenPartners) {
  // Slot 2 overflows slot 1's y component only; slot 3 sits on slot 1 and fails
  // its x component; slot 1's x pass comes first.
  SimulationState state = EmptyState();
  Place(state, 1, 0);
  Place(state, 2, 0, 1e-3L, 0, 1e4930L);
  Place(state, 3, 0);
  ExpectStepFault(state, StepSettings{}, 2, "Invalid floating point operation");
}

// Configurations that raise several kinds of fault in one step: the message
// names the kind of the first faulting operation in the written order, not the
// highest-ranking kind among the flags.
TEST(Step, SeveralFaultsNameTheFirstInWrittenOrder) {
  const char* invalid = "Invalid floating point operation";
  const char* divide = "Floating point division by zero";
  const char* overflow = "Floating point overflow";
  struct Partner {
    int slot;
    Extended x, y, B;
  };
  struct Case {
    const char* name;
    FormulaKind formula;
    bool omit16;
    Extended dt;
    Extended ux1;  // velocity of slot 1, which sits at the origin
    std::vector<Partner> partners;
    const char* message;
  };
  // The first two rows hold the same two partners in swapped slots, so slot order alone decides
  // the message. The two PES rows differ only in whether (1+6)' is omitted. In the last row slot 1
  // would move by 1e1000 * 1e4000 = 1e5000, beyond the extended range of about 1.19e4932, while
  // slots 3 and 4 share one place.
  const Case cases[] = {
      {"overflowing partner before a coinciding one",
       FormulaKind::E,
       false,
       0.001L,
       0,
       {{2, 1, 0, -20000}, {3, 0, 0, 1}},
       overflow},
      {"coinciding partner before an overflowing one",
       FormulaKind::E,
       false,
       0.001L,
       0,
       {{2, 0, 0, 1}, {3, 1, 0, -20000}},
       invalid},
      {"(1+6)' overflows before (2)' divides by zero",
       FormulaKind::PES,
       false,
       0.001L,
       0,
       {{2, 1e300L, 0, 0}},
       overflow},
      {"(2)' divides by zero with (1+6)' omitted",
       FormulaKind::PES,
       true,
       0.001L,
       0,
       {{2, 1e300L, 0, 0}},
       divide},
      {"slot 1's position overflows before slot 3's law fails",
       FormulaKind::E,
       false,
       1e4000L,
       1e1000L,
       {{2, 1e3000L, 0, 1}, {3, 5, 7, 1}, {4, 5, 7, 1}},
       overflow},
  };
  for (const Case& c : cases) {
    for (int threads : {1, 3}) {
      SCOPED_TRACE(std::string(c.name) + " threads " + std::to_string(threads));
      SimulationState state = EmptyState();
      state.Dt = c.dt;
      Place(state, 1, 0);
      SetVelocity(state, 1, c.ux1);
      for (const Partner& p : c.partners) Place(state, p.slot, p.x, p.y, 0, 1, p.B);
      const SimulationState before = state;
      StepSettings settings;
      settings.Formula.Formula = c.formula;
      settings.Formula.Omit16 = c.omit16;
      // The step raises more than one kind, so the flags alone cannot name it.
      SimulationState literal = state;
      std::int32_t literalCount = 0;
      int raised = 0;
      try {
        // The reference runs on its own copy, so the engine below still starts from the untouched
        // state.
        reference::Step(literal, settings, literalCount);
      } catch (const reference::StepFault& fault) {
        raised = fault.raised;
      }
      // Clearing the lowest set bit leaves something only if at least two flags were raised: 12 &
      // 11 is 8, but 8 & 7 is 0. It also fails when the reference did not fault, since raised is
      // then 0.
      EXPECT_NE(raised & (raised - 1), 0) << raised;
      ExpectStepFault(state, settings, threads, c.message);
      EXPECT_TRUE(testing::SameDynamics(state, before));
    }
  }
}

TEST(Step, CallersFlagsAreLeftAlone) {
  SimulationState state = EmptyState();
  Place(state, 1, 0);
  Place(state, 2, 1e-3L);
  StepEngine engine(2);
  std::feclearexcept(FE_ALL_EXCEPT);
  // A flag planted beforehand catches both mistakes: a step that clears the caller's flags loses
  // it, and one that leaks its own adds to it.
  std::feraiseexcept(FE_DIVBYZERO);
  std::int32_t count = 0;
  StepSettings settings;
  settings.Formula.Formula = FormulaKind::PES;
  engine.Step(state, settings, count);  // underflows quietly
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_DIVBYZERO);
  // Flags are sticky, so the planted one is removed before other tests run on this thread.
  std::feclearexcept(FE_ALL_EXCEPT);
}

TEST(Step, AnnihilationLeavesTheCallersFlagsAlone) {
  SimulationState state = EmptyState();
  state.AnnEnabled = 1;
  state.AnnDistance = 0.01L;  // the differences tested below are inexact
  // The pairs of opposite parity are about 0.37 and 0.23 apart, so they are compared but nobody is
  // removed.
  Place(state, 1, 1.0L / 3);
  Place(state, 2, 0.7L);
  Place(state, 4, 0.1L);
  StepEngine engine(1);
  std::feclearexcept(FE_ALL_EXCEPT);
  std::feraiseexcept(FE_DIVBYZERO);
  std::int32_t count = 0;
  engine.Step(state, NoInteraction(), count);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_DIVBYZERO);
  std::feclearexcept(FE_ALL_EXCEPT);
}

TEST(Step, FaultInAWorkersShareIsReported) {
  // Only the last present slot overflows, in its position update: with several
  // threads it is integrated by a worker, not by the calling thread.
  for (int threads : {1, 2, 3, 4}) {
    SCOPED_TRACE(threads);
    SimulationState state = EmptyState();
    state.Dt = 1e4000L;
    Place(state, 1, 0);
    Place(state, 2, 5);
    Place(state, 3, 10);
    Place(state, 6, 20);
    SetVelocity(state, 6, 1e1000L);
    const SimulationState before = state;
    // The displacement 1e1000 * 1e4000 overflows, while the particles at rest move by 0. The count
    // of 7 would show in TimeCounter if the failed step stored it.
    ExpectStepFault(state, NoInteraction(), threads, "Floating point overflow", 7);
    EXPECT_TRUE(testing::SameDynamics(state, before));
  }
}

TEST(StepEngine, ThreadCount) {
  EXPECT_EQ(StepEngine(3).Threads(), 3);
  // By default the pool has a thread for every core the process may use.
  EXPECT_EQ(StepEngine(0).Threads(), std::min(AvailableHardwareThreads(), 64));
  // Requests above 64 are cut to 64, not refused.
  EXPECT_EQ(StepEngine(100).Threads(), 64);
}

}  // namespace
}  // namespace orbenza
