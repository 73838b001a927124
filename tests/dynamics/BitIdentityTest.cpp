// The production engine against the literal evaluation, bit for bit, over many
// steps of randomised configurations and settings, for several thread counts.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Slots.h"
#include "support/Randomiser.h"
#include "dynamics/StepEngine.h"
#include "state/Errors.h"
#include "support/LiteralReference.h"

namespace orbenza {
namespace {

using testing::Parameters;
using testing::Randomiser;

// Steps the literal reference and one engine per thread count side by side;
// every state must agree bit for bit after every step, and a fault must hit
// all of them at the same step.
class SideBySide {
 public:
  explicit SideBySide(const std::vector<std::unique_ptr<StepEngine>>& engines)
      : engines_(engines) {}

  // Returns the number of complete steps.
  // From step `switchAt` on, `later` replaces the settings.
  int Run(const SimulationState& start, Randomiser& random, StepSettings settings, int steps,
          double settingsChange, int switchAt = -1, StepSettings later = {}) {
    SimulationState literal = start;
    std::vector<SimulationState> states(engines_.size(), start);
    // The counters continue from the state's own TimeCounter rather than from zero.
    std::int32_t literalCount = start.TimeCounter;
    std::vector<std::int32_t> counts(engines_.size(), start.TimeCounter);
    for (int step = 0; step < steps; ++step) {
      if (random.Chance(settingsChange)) settings = random.Settings();
      if (step == switchAt) settings = later;
      SCOPED_TRACE("step " + std::to_string(step) + " formula " +
                   std::to_string(static_cast<int>(settings.Formula.Formula)));
      bool literalFault = false;
      try {
        reference::Step(literal, settings, literalCount);
      } catch (const FloatingPointError&) {
        literalFault = true;
      }
      for (std::size_t e = 0; e < engines_.size(); ++e) {
        bool fault = false;
        try {
          engines_[e]->Step(states[e], settings, counts[e]);
        } catch (const FloatingPointError&) {
          fault = true;
        }
        EXPECT_EQ(fault, literalFault) << "threads " << engines_[e]->Threads();
        // Compared even when the step faulted, so the state left behind by a fault must agree as
        // well.
        EXPECT_TRUE(testing::SameDynamics(states[e], literal))
            << "threads " << engines_[e]->Threads();
        // Steps count from 0, so the index of the step that failed or faulted is also the number
        // of complete steps before it.
        if (::testing::Test::HasFailure()) return step;
      }
      if (literalFault) return step;
    }
    return steps;
  }

 private:
  // Held by reference, so the caller's engines must outlive this object. The tests share one set
  // of engines between runs, which also checks that nothing is carried over from one run to the
  // next.
  const std::vector<std::unique_ptr<StepEngine>>& engines_;
};

std::vector<std::unique_ptr<StepEngine>> Engines() {
  std::vector<std::unique_ptr<StepEngine>> engines;
  for (int threads : {1, 2, 0}) engines.push_back(std::make_unique<StepEngine>(threads));
  return engines;
}

TEST(BitIdentity, RandomisedConfigurations) {
  const auto engines = Engines();
  SideBySide run(engines);
  Randomiser random(20240611);
  int steps = 0;
  for (int config = 0; config < 60 && !HasFailure(); ++config) {
    SCOPED_TRACE("configuration " + std::to_string(config));
    // The three kinds take turns, giving twenty configurations each, with 4 to 27 slots.
    const Parameters kind = static_cast<Parameters>(config % 3);
    const SimulationState start = random.Configuration(4 + random.Below(24), kind);
    steps += run.Run(start, random, random.Settings(), 8, 0.2);
  }
  // Without faults there would be 60 * 8 = 480 steps, so at most 79 may be lost to runs that end
  // early.
  EXPECT_GT(steps, 400);  // faults must stay the exception in these configurations
}

TEST(BitIdentity, LongRunOfSixtySlots) {
  const auto engines = Engines();
  SideBySide run(engines);
  Randomiser random(77);
  const SimulationState start = random.Configuration(kSlotCount, Parameters::FewValues);
  StepSettings settings = random.Settings();
  settings.Formula.Formula = FormulaKind::E;
  // Only the start is fixed to E. Settings change with probability 0.08 at each step, about seven
  // times in 90, and a result of 90 means that no step faulted or disagreed.
  EXPECT_EQ(run.Run(start, random, settings, 90, 0.08), 90);
}

TEST(BitIdentity, PesOnALatticeOfSixtySlots) {
  // Spacing near the range of the groups: the pairs span both the distances
  // where (2)' dominates and those where its p^e has underflowed.
  const auto engines = Engines();
  SideBySide run(engines);
  Randomiser random(31);
  for (Parameters kind : {Parameters::Differing, Parameters::Defaults}) {
    SimulationState start = random.Configuration(kSlotCount, kind);
    ParticleTable& t = start.Table;
    for (int i = 1; i <= kSlotCount; ++i) {
      // Slots fill the lattice along x, then y, then z: slot 23 has n = 22 and sits at (2, 1, 1),
      // that is near (2.2, 1.1, 1.1). The shifts of up to 0.05 leave lattice neighbours at least
      // 1.0 apart and replace the close pairs made by Configuration.
      const int n = i - 1;
      t.X[i] = t.NextX[i] = 1.1L * (n % 4) + random.Uniform(-0.05L, 0.05L);
      t.Y[i] = t.NextY[i] = 1.1L * ((n / 4) % 4) + random.Uniform(-0.05L, 0.05L);
      t.Z[i] = t.NextZ[i] = 1.1L * (n / 16) + random.Uniform(-0.05L, 0.05L);
    }
    // Replaces the drawn time step, which may be zero and would then leave the positions where
    // they are.
    start.Dt = 0.001L;
    StepSettings settings = random.Settings();
    settings.Formula.Formula = FormulaKind::PES;
    settings.Formula.Omit16 = settings.Formula.Omit2 = settings.Formula.Omit35 = false;
    EXPECT_EQ(run.Run(start, random, settings, 4, 0), 4);
    // The second run goes back to the same start with engines that have just worked with (2)'
    // included.
    settings.Formula.Omit2 = true;
    EXPECT_EQ(run.Run(start, random, settings, 2, 0), 2);
  }
}

// Every present slot and axis is evaluated on a state that is not advanced. No exception is
// caught, so a fault in any of these configurations fails the test.
TEST(BitIdentity, PublicComponentIsTheEnginesValue) {
  Randomiser random(5);
  for (int config = 0; config < 12; ++config) {
    SCOPED_TRACE("configuration " + std::to_string(config));
    const SimulationState start =
        random.Configuration(3 + random.Below(10), static_cast<Parameters>(config % 3));
    const StepSettings settings = random.Settings();
    for (int i = 1; i <= kSlotCount; ++i) {
      if (!start.IsPresent(i)) continue;
      for (Axis a : {Axis::X, Axis::Y, Axis::Z}) {
        EXPECT_TRUE(
            testing::SameBits(InteractionComponent(start, i, a, settings.Formula),
                              reference::InteractionComponent(start, i, a, settings.Formula)));
      }
    }
  }
}

TEST(BitIdentity, FaultAtTheSameStepLeavesTheSameState) {
  // Slot 8's parameters are harmless under the first settings and fault once
  // the settings change at step 3.
  struct Case {
    const char* name;
    FormulaKind first;
    bool firstOmit2;
    FormulaKind later;
    Extended B;
    Extended x;  // slot 8 sits at (x, 0, 0), the others within 3 of the origin
  };
  const Case cases[] = {
      {"E, then PES with B = 0", FormulaKind::E, false, FormulaKind::PES, 0, 30},
      {"PES without (2)', then with it, B = 0", FormulaKind::PES, true, FormulaKind::PES, 0, 30},
      {"PE, then E overflowing", FormulaKind::PE, false, FormulaKind::E, -100000, 6},
  };
  const auto engines = Engines();
  SideBySide run(engines);
  Randomiser random(9);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulationState start = random.Configuration(10, Parameters::Differing);
    // Slot 8 is set explicitly, whether or not the random configuration had filled it, so each
    // case has its troublesome slot at a known place.
    testing::Place(start, 8, c.x, 0, 0, 1, c.B);
    StepSettings first;
    first.Formula.Formula = c.first;
    first.Formula.Omit2 = c.firstOmit2;
    StepSettings later;
    later.Formula.Formula = c.later;
    // Steps 0, 1 and 2 complete and step 3 faults, so Run returns 3. If the fault failed to come,
    // all six steps would complete and the result would be 6.
    EXPECT_EQ(run.Run(start, random, first, 6, 0, 3, later), 3);
  }
}

}  // namespace
}  // namespace orbenza
