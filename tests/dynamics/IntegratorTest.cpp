// The leapfrog and fourth-order schemes of the step engine: bit for bit the
// scheme written out with the literal law for every thread count, whether or
// not the engine reuses its last evaluation; time-reversible; Cool once per
// step; a fault at any stage named before anything is committed.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Slots.h"
#include "dynamics/StepEngine.h"
#include "dynamics/StepRules.h"
#include "state/Errors.h"
#include "support/LiteralReference.h"

namespace orbenza {
namespace {

// The lowest present slot, 0 when none is.
int FirstPresentSlot(const SimulationState& state) {
  for (int i = 1; i <= kSlotCount; ++i)
    if (state.IsPresent(i)) return i;
  // Slots count from 1, which leaves 0 free to mean none.
  return 0;
}

// One step of `settings.Scheme` written out with the literal law, evaluating
// afresh at every stage; commits and annihilates like the engine.
void LiteralSchemeStep(SimulationState& state, const StepSettings& settings, std::int32_t& count) {
  // A scheme has Stages drifts and Stages + 1 kicks, starting and ending with a kick; Yoshida4 has
  // 3 drifts and 4 kicks.
  const SchemeCoefficients c = CoefficientsOf(settings.Scheme);
  ParticleTable& t = state.Table;
  // Intermediate positions go into this copy. The real state stays untouched until the last
  // evaluation is over, so a fault thrown by any evaluation leaves it as it was.
  SimulationState stage = state;
  const Axis axes[3] = {Axis::X, Axis::Y, Axis::Z};
  Extended u[kSlotCount + 1][3] = {}, p[kSlotCount + 1][3] = {}, a[kSlotCount + 1][3] = {};
  // Fills a for the present slots from the positions in stage. It runs as a pass of its own, so
  // that no slot is evaluated against a mix of moved and unmoved partners.
  const auto evaluate = [&] {
    for (int i = 1; i <= kSlotCount; ++i)
      if (t.Present[i] != 0)
        for (int k = 0; k < 3; ++k)
          a[i][k] = reference::InteractionComponent(stage, i, axes[k], settings.Formula);
  };
  evaluate();
  for (int i = 1; i <= kSlotCount; ++i) {
    // The step starts from the Next copies, while the first evaluation works on a plain copy of
    // the state; whoever edits a state between steps has to change both copies alike.
    const Extended u0[3] = {t.NextUx[i], t.NextUy[i], t.NextUz[i]};
    const Extended p0[3] = {t.NextX[i], t.NextY[i], t.NextZ[i]};
    for (int k = 0; k < 3; ++k) u[i][k] = u0[k], p[i][k] = p0[k];
  }
  for (int s = 0; s < c.Stages; ++s) {
    // The coefficient is multiplied by Dt first and the product then by a or u. Rounding depends
    // on this grouping, and the comparison with the engine is bit for bit, so the expressions must
    // not be rearranged.
    const Extended kick = c.Kick[s] * state.Dt;
    const Extended drift = c.Drift[s] * state.Dt;
    for (int i = 1; i <= kSlotCount; ++i) {
      if (t.Present[i] == 0) continue;
      for (int k = 0; k < 3; ++k) {
        u[i][k] = u[i][k] + a[i][k] * kick;
        // The drift uses the velocity that the line above has just kicked.
        p[i][k] = p[i][k] + u[i][k] * drift;
      }
      stage.Table.X[i] = p[i][0];
      stage.Table.Y[i] = p[i][1];
      stage.Table.Z[i] = p[i][2];
    }
    // After the last drift this yields the values for the closing kick, so a step with 1 stage
    // evaluates twice and one with 3 stages four times.
    evaluate();
  }
  const Extended kick = c.Kick[c.Stages] * state.Dt;
  // Counted after the last evaluation, so that a faulting step does not count.
  ++count;
  for (int i = 1; i <= kSlotCount; ++i) {
    if (t.Present[i] == 0) continue;
    // Cooling multiplies the velocity after the closing kick, once per step however many stages
    // there are.
    for (int k = 0; k < 3; ++k) u[i][k] = CoolFactor(settings.Cool) * (u[i][k] + a[i][k] * kick);
    t.X[i] = p[i][0], t.Y[i] = p[i][1], t.Z[i] = p[i][2];
    t.Ux[i] = u[i][0], t.Uy[i] = u[i][1], t.Uz[i] = u[i][2];
    // The lines above do not write the Next copies from which the following step starts, so this
    // has to come after them.
    t.AlignCopies(i);
  }
  // Runs after the loop, when the new positions of all present slots are in place.
  if (state.AnnEnabled != 0) Annihilate(state);
  state.TimeCounter = count;
}

// Random values from a fixed seed, so that a failure can be repeated. A copy of the object goes on
// with the same numbers as the original, which the edits test relies on.
class Random {
 public:
  explicit Random(unsigned seed) : rng_(seed) {}
  Extended Uniform(Extended lo, Extended hi) {
    return lo +
           (hi - lo) * static_cast<Extended>(std::uniform_real_distribution<double>(0, 1)(rng_));
  }
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  // Draws slots until the wanted number of different ones is filled; a number above kSlotCount
  // would loop forever.
  SimulationState Configuration(int slots) {
    SimulationState state = testing::EmptyState();
    for (int placed = 0; placed < slots;) {
      const int i = 1 + Below(kSlotCount);
      if (state.IsPresent(i)) continue;
      ++placed;
      testing::Place(state, i, Uniform(-2, 2), Uniform(-2, 2), Uniform(-2, 2), Uniform(0.5L, 2),
                     Chance(0.5) ? 1 : Uniform(0.5L, 3), 5, 10, 15);
      testing::SetVelocity(state, i, Uniform(-0.3L, 0.3L), Uniform(-0.3L, 0.3L),
                           Uniform(-0.3L, 0.3L));
    }
    state.Dt = Uniform(0.0005L, 0.004L);
    state.AnnEnabled = Chance(0.5) ? 1 : 0;
    state.AnnDistance = 0.4L;  // large, so that pairs do go during the runs
    return state;
  }

  // Omit16 is not drawn and keeps its default.
  StepSettings Settings(Integrator scheme) {
    StepSettings s;
    s.Formula.Formula = static_cast<FormulaKind>(Below(3));
    s.Formula.TaonMode = Chance(0.5);
    s.Formula.Omit2 = Chance(0.3);
    s.Formula.Omit35 = Chance(0.3);
    s.Cool = Chance(0.3);
    s.Scheme = scheme;
    return s;
  }

 private:
  std::mt19937 rng_;
};

// Changes made between two steps, each of which must make the engine
// evaluate afresh instead of reusing its last evaluation.
using Edit = std::function<void(SimulationState&, StepSettings&, Random&)>;
// Two entries leave positions, parameters and formula alone: "none" changes nothing, and
// "velocities only" flips one velocity component.
const std::vector<std::pair<const char*, Edit>>& Edits() {
  static const std::vector<std::pair<const char*, Edit>> edits = {
      {"none", [](SimulationState&, StepSettings&, Random&) {}},
      {"a position by one unit in the last place",
       [](SimulationState& s, StepSettings&, Random&) {
         const int i = FirstPresentSlot(s);
         // The smallest change a position can have, which a comparison with a tolerance would
         // miss. All three copies get it, so that they still agree.
         s.Table.X[i] = s.Table.NextX[i] = s.Table.DrawX[i] = std::nextafter(s.Table.X[i], 10.0L);
       }},
      {"a parameter", [](SimulationState& s, StepSettings&,
                         Random& r) { s.Table.A[FirstPresentSlot(s)] = r.Uniform(0.5L, 2); }},
      {"a slot removed", [](SimulationState& s, StepSettings&,
                            Random&) { s.Table.Present[FirstPresentSlot(s)] = 0; }},
      {"the formula",
       [](SimulationState&, StepSettings& f, Random&) {
         // Changes the formula whatever it was: E becomes PE, and PE or PES becomes E.
         f.Formula.Formula = f.Formula.Formula == FormulaKind::E ? FormulaKind::PE : FormulaKind::E;
       }},
      {"the mode", [](SimulationState&, StepSettings& f,
                      Random&) { f.Formula.TaonMode = !f.Formula.TaonMode; }},
      {"velocities only", [](SimulationState& s, StepSettings&, Random&) {
         const int i = FirstPresentSlot(s);
         s.Table.Ux[i] = s.Table.NextUx[i] = -s.Table.Ux[i];
       }}};
  return edits;
}

TEST(Integrators, EngineIsTheLiteralSchemeForEveryThreadCountThroughEdits) {
  // The engines live through all configurations and both schemes, so an evaluation kept from one
  // configuration must not leak into the next.
  std::vector<std::unique_ptr<StepEngine>> engines;
  for (int threads : {1, 3, 0}) engines.push_back(std::make_unique<StepEngine>(threads));
  Random random(4242);
  int steps = 0;
  for (Integrator scheme : {Integrator::Leapfrog, Integrator::Yoshida4}) {
    for (int config = 0; config < 24 && !HasFailure(); ++config) {
      SCOPED_TRACE(std::string(IntegratorName(scheme)) + " configuration " +
                   std::to_string(config));
      SimulationState literal = random.Configuration(3 + random.Below(14));
      std::vector<SimulationState> states(engines.size(), literal);
      StepSettings settings = random.Settings(scheme);
      std::int32_t literalCount = 0;
      std::vector<std::int32_t> counts(engines.size(), 0);
      for (int step = 0; step < 6 && !HasFailure(); ++step) {
        // Not before the first step, when the engines have not yet evaluated this configuration.
        if (step > 0 && random.Chance(0.5)) {
          const auto& [name, edit] =
              Edits()[static_cast<std::size_t>(random.Below(static_cast<int>(Edits().size())))];
          SCOPED_TRACE(name);
          StepSettings before = settings;
          // An edit may draw numbers. Each engine's state is edited with a copy taken before the
          // literal's edit, so "a parameter" puts the same value into all of them, while the main
          // sequence advances just once.
          Random copy = random;
          edit(literal, settings, random);
          for (SimulationState& s : states) {
            // The edit of the literal has already changed the shared settings. Applying it to them
            // again for each state would undo a toggle such as "the mode", so these changes go to
            // a throwaway copy.
            StepSettings ignored = before;
            Random same = copy;
            edit(s, ignored, same);
          }
        }
        // A removal or an annihilation can empty the table, and then nothing is left to compare.
        if (FirstPresentSlot(literal) == 0) break;
        bool literalFault = false;
        try {
          LiteralSchemeStep(literal, settings, literalCount);
        } catch (const FloatingPointError&) {
          literalFault = true;
        }
        for (std::size_t e = 0; e < engines.size(); ++e) {
          bool fault = false;
          try {
            engines[e]->Step(states[e], settings, counts[e]);
          } catch (const FloatingPointError&) {
            fault = true;
          }
          // A fault must hit every engine at the step where it hits the literal scheme; the states
          // are compared after complete steps.
          ASSERT_EQ(fault, literalFault) << "threads " << engines[e]->Threads();
          if (!fault) {
            ASSERT_TRUE(testing::SameDynamics(states[e], literal))
                << "step " << step << ", threads " << engines[e]->Threads();
          }
        }
        if (literalFault) break;
        ++steps;
      }
    }
  }
  // At most 2 schemes x 24 configurations x 6 steps = 288 are possible.
  EXPECT_GT(steps, 200);  // the configurations must mostly run, not fault
}

// n steps, the velocities negated, n steps, negated again: the start comes back.
TEST(Integrators, LeapfrogAndYoshida4AreTimeReversible) {
  struct Case {
    const char* name;
    FormulaKind formula;
    bool taon;
    int slots;
  };
  const Case cases[] = {{"E, gravon, 4 slots", FormulaKind::E, false, 4},
                        {"PE, taon, 6 slots", FormulaKind::PE, true, 6},
                        {"PES, taon, 5 slots", FormulaKind::PES, true, 5}};
  for (const Case& c : cases) {
    for (Integrator scheme : {Integrator::Leapfrog, Integrator::Yoshida4}) {
      SCOPED_TRACE(std::string(c.name) + ", " + IntegratorName(scheme));
      Random random(99);
      SimulationState state = random.Configuration(c.slots);
      // A removed slot would not come back on the return trip.
      state.AnnEnabled = 0;
      state.Dt = 0.002L;
      const SimulationState start = state;
      StepSettings settings;
      settings.Formula.Formula = c.formula;
      settings.Formula.TaonMode = c.taon;
      settings.Scheme = scheme;
      StepEngine engine(1);
      std::int32_t count = 0;
      // Flips both copies of the velocity, since a step starts from the Next ones.
      const auto negate = [&state] {
        ForEachPresentSlot(state, [&state](int i) {
          ParticleTable& t = state.Table;
          t.Ux[i] = t.NextUx[i] = -t.Ux[i];
          t.Uy[i] = t.NextUy[i] = -t.Uy[i];
          t.Uz[i] = t.NextUz[i] = -t.Uz[i];
        });
      };
      // 300 steps of 0.002 cover a time of 0.6. Dt stays positive on the way back; the flipped
      // velocities do the reversing.
      for (int n = 0; n < 300; ++n) engine.Step(state, settings, count);
      negate();
      for (int n = 0; n < 300; ++n) engine.Step(state, settings, count);
      // Gives the velocities their original sign again, so that they can be compared with the
      // start.
      negate();
      Extended worst = 0;
      ForEachPresentSlot(state, [&](int i) {
        const ParticleTable& t = state.Table;
        const ParticleTable& s = start.Table;
        const Extended got[6] = {t.X[i], t.Y[i], t.Z[i], t.Ux[i], t.Uy[i], t.Uz[i]};
        const Extended want[6] = {s.X[i], s.Y[i], s.Z[i], s.Ux[i], s.Uy[i], s.Uz[i]};
        // The error is relative for values above 1 in size and absolute below, so a value near 0
        // does not inflate it.
        for (int k = 0; k < 6; ++k)
          worst = std::max(worst, std::fabs(got[k] - want[k]) / std::max(std::fabs(want[k]), 1.0L));
      });
      EXPECT_LT(worst, 1e-15L);
      // An Euler step is not reversible: the same trip misses the start by far more.
      if (scheme == Integrator::Leapfrog) {
        SimulationState euler = start;
        StepSettings eulerSettings = settings;
        eulerSettings.Scheme = Integrator::Euler;
        // The same engine goes on with another scheme, on a copy of the start.
        for (int n = 0; n < 300; ++n) engine.Step(euler, eulerSettings, count);
        ForEachPresentSlot(euler, [&euler](int i) {
          euler.Table.Ux[i] = euler.Table.NextUx[i] = -euler.Table.Ux[i];
          euler.Table.Uy[i] = euler.Table.NextUy[i] = -euler.Table.Uy[i];
          euler.Table.Uz[i] = euler.Table.NextUz[i] = -euler.Table.Uz[i];
        });
        for (int n = 0; n < 300; ++n) engine.Step(euler, eulerSettings, count);
        // No second flip is needed here, as just a position is compared.
        const int i = FirstPresentSlot(euler);
        EXPECT_GT(std::fabs(euler.Table.X[i] - start.Table.X[i]), 1e-9L);
      }
    }
  }
}

// A lone particle feels nothing: Euler moves it with the cooled velocity, the
// other schemes with the velocity it had and cool it once, after the last kick.
TEST(Integrators, CoolActsOnceAfterTheLastKick) {
  // Euler cools first and moves with 0.99, which gives 0.99 x 0.5 = 0.495; the others drift with
  // the full velocity, 1 x 0.5 = 0.5, and cool afterwards.
  const struct {
    Integrator scheme;
    Extended distance;  // moved along x in one step of Dt 0.5 from velocity 1
  } cases[] = {{Integrator::Euler, 0.99L * 0.5L},
               {Integrator::Leapfrog, 0.5L},
               {Integrator::Yoshida4, 0.5L}};
  for (const auto& c : cases) {
    SCOPED_TRACE(IntegratorName(c.scheme));
    SimulationState state = testing::EmptyState();
    testing::Place(state, 7, 0);
    testing::SetVelocity(state, 7, 1);
    state.Dt = 0.5L;
    StepSettings settings;
    settings.Cool = true;
    settings.Scheme = c.scheme;
    StepEngine engine(1);
    std::int32_t count = 0;
    engine.Step(state, settings, count);
    EXPECT_NEAR(static_cast<double>(state.Table.X[7]), static_cast<double>(c.distance), 1e-15);
    // Exact, because the velocity was 1. Cooling at each of the three Yoshida4 stages would give
    // 0.99 x 0.99 x 0.99 = 0.970299 instead.
    EXPECT_EQ(state.Table.Ux[7], CoolFactor(true));
    EXPECT_EQ(state.TimeCounter, 1);
  }
}

// Two slots meet exactly at the end of a leapfrog step: its second evaluation
// divides by a zero distance. The step faults before its commit, where an Euler
// step from the same start (evaluated only at the start) does not.
TEST(Integrators, AFaultInALaterEvaluationLeavesTheStateAsItWas) {
  // One drift takes the slots from -0.5 and 0.5 to -0.5 + 1 x 0.5 = 0 and 0.5 - 1 x 0.5 = 0. These
  // numbers are exact in binary, and with A = 0 the first kick must not disturb them, so the
  // distance is exactly zero.
  SimulationState start = testing::EmptyState();
  testing::Place(start, 1, -0.5L, 0, 0, /*A=*/0);
  testing::Place(start, 2, 0.5L, 0, 0, /*A=*/0);
  testing::SetVelocity(start, 1, 1);
  testing::SetVelocity(start, 2, -1);
  start.Dt = 0.5L;
  for (int threads : {1, 2}) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    StepEngine engine(threads);
    SimulationState state = start;
    std::int32_t count = 0;
    StepSettings settings;
    settings.Scheme = Integrator::Leapfrog;
    try {
      engine.Step(state, settings, count);
      ADD_FAILURE() << "no fault";
    } catch (const FloatingPointError& e) {
      // Zero divided by zero raises the invalid flag, not the one for division by zero, hence this
      // text.
      EXPECT_STREQ(e.what(), "Invalid floating point operation");
    }
    EXPECT_TRUE(testing::SameDynamics(state, start));
    // The Next copy is checked too, since a step broken off halfway could have left its mark
    // there.
    EXPECT_EQ(state.Table.NextX[1], start.Table.X[1]);
    EXPECT_EQ(state.TimeCounter, 0);

    // Runs on the engine that has just faulted, which must still be usable.
    SimulationState euler = start;
    std::int32_t eulerCount = 0;
    settings.Scheme = Integrator::Euler;
    EXPECT_NO_THROW(engine.Step(euler, settings, eulerCount));
  }
}

TEST(Integrators, Yoshida4CoefficientsComposeToOneStep) {
  const SchemeCoefficients c = CoefficientsOf(Integrator::Yoshida4);
  ASSERT_EQ(c.Stages, 3);
  // About 1.3512. The middle drift is 1 - 2 x 1.3512 = -1.7024, so the scheme goes backwards in
  // its middle stage.
  const long double w1 = 1.0L / (2.0L - std::cbrt(2.0L));
  EXPECT_EQ(c.Drift[0], w1);
  // Neighbouring doubles near 1 lie about 1e-16 apart, so this tolerance demands a sum that rounds
  // to exactly 1.
  EXPECT_NEAR(static_cast<double>(c.Drift[0] + c.Drift[1] + c.Drift[2]), 1.0, 1e-18);
  EXPECT_NEAR(static_cast<double>(c.Kick[0] + c.Kick[1] + c.Kick[2] + c.Kick[3]), 1.0, 1e-18);
  // The third-order condition of the composition: 2 w1^3 + w0^3 = 0.
  EXPECT_NEAR(static_cast<double>(2 * w1 * w1 * w1 + c.Drift[1] * c.Drift[1] * c.Drift[1]), 0.0,
              1e-17);
  // Euler has no stages: it moves with the cooled velocity, which the kick and drift sequence
  // cannot express.
  EXPECT_EQ(CoefficientsOf(Integrator::Euler).Stages, 0);
  EXPECT_STREQ(IntegratorName(Integrator::Yoshida4), "yoshida4");
}

}  // namespace
}  // namespace orbenza
