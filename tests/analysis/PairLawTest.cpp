// The law against distance: the interaction is the run's own evaluation, the
// potential's derivative gives it back, and faults are named as in a run.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/PairLaw.h"
#include "dynamics/Slots.h"
#include "dynamics/StepEngine.h"

namespace orbenza::analysis {
namespace {

using orbenza::testing::SameBits;

// The last three flags leave out the groups behind Omit16, Omit2 and Omit35, in that order; by
// default all groups are in.
LawSetup MakeSetup(FormulaKind formula, bool taon, Parity parity, bool o16 = false, bool o2 = false,
               bool o35 = false) {
  LawSetup s;
  s.Settings = {formula, taon, o16, o2, o35};
  s.PairParity = parity;
  return s;
}

// Three formulas, two modes and two parities give 12 setups, and four choices of omitted PES
// groups in both modes add 8, so the tests that loop over this list cover 20.
std::vector<LawSetup> AllSetups() {
  std::vector<LawSetup> setups;
  for (FormulaKind f : {FormulaKind::E, FormulaKind::PE, FormulaKind::PES})
    for (bool taon : {false, true})
      for (Parity parity : {Parity::Same, Parity::Opposite}) setups.push_back(MakeSetup(f, taon, parity));
  for (bool taon : {false, true}) {
    setups.push_back(MakeSetup(FormulaKind::PES, taon, Parity::Opposite, true));
    setups.push_back(MakeSetup(FormulaKind::PES, taon, Parity::Same, false, true));
    setups.push_back(MakeSetup(FormulaKind::PES, taon, Parity::Opposite, false, false, true));
    setups.push_back(MakeSetup(FormulaKind::PES, taon, Parity::Same, false, true, true));
  }
  return setups;
}

// One step from rest with Dt 1 of slots 5 and j placed elsewhere than the
// pair law puts them: the velocity of slot 5 is the interaction itself.
Extended StepVelocity(const LawSetup& setup, Extended r) {
  SimulationState state = orbenza::testing::EmptyState();
  state.Dt = 1;
  // Slot 5 is odd, so 9 makes a pair of the same parity and 12 one of opposite parity.
  const int j = setup.PairParity == Parity::Same ? 9 : 12;
  const PairParameters& p = setup.Acting;
  orbenza::testing::Place(state, 5, 0, 0, 0, p.A, p.B, p.C, p.D, p.F);
  // The partner stands at -r, so the direction from it to slot 5 is +x and a positive Ux is a
  // push. Both slots carry the same parameters, and with Dt = 1 from rest the velocity needs no
  // scaling.
  orbenza::testing::Place(state, j, -r, 0, 0, p.A, p.B, p.C, p.D, p.F);
  StepEngine engine(1);
  std::int32_t count = 0;
  engine.Step(state, {setup.Settings, false}, count);
  return state.Table.Ux[5];
}

// Each parameter is given a value of its own, so one taken in place of another would show. The
// loop copies the setup because Acting is changed before the law is built.
TEST(PairLaw, InteractionIsTheStepsOwnValueBitForBit) {
  for (LawSetup setup : AllSetups()) {
    setup.Acting = {1.25L, 0.9L, 4.5L, 9.5L, 14};
    PairLaw law(setup);
    for (Extended r : {0.3L, 0.9965L, 1.0L, 1.7L, 4.0L}) {
      const Outcome<Extended> f = law.Interaction(r);
      ASSERT_TRUE(f.Ok()) << f.Fault;
      // Bits are compared and not a tolerance, so the law has to round at each operation just as
      // the step does.
      EXPECT_TRUE(SameBits(*f.Value, StepVelocity(setup, r)))
          << "formula " << static_cast<int>(setup.Settings.Formula) << " r " << static_cast<double>(r);
    }
  }
}

// The values the law's own edge cases give for slot 1 at the origin and slot 2
// at x = 1: with slot 2 on the other side, a pull is now negative.
TEST(PairLaw, KnownValuesWithTheSignOfPushAndPull) {
  struct Case {
    LawSetup Setup;
    Extended R;
    Extended Expected;
    Extended Tolerance;
  };
  // For E with A = B = 1 the force is k * exp(-1/r) / r^2, so at r = 1 it is e^-1 in size, and
  // only taon mode with the same parity makes it a push. For PE with k = -1 it is r^(1/r) * (1 -
  // ln r) / r^2: 1 at r = 1, and 1.41421 * 0.306853 / 4 = 0.108489 at r = 2.
  const Case cases[] = {
      {MakeSetup(FormulaKind::E, false, Parity::Opposite), 1, -std::exp(-1.0L), 0},
      {MakeSetup(FormulaKind::E, true, Parity::Opposite), 1, -std::exp(-1.0L), 0},
      {MakeSetup(FormulaKind::E, false, Parity::Same), 1, -std::exp(-1.0L), 0},
      {MakeSetup(FormulaKind::E, true, Parity::Same), 1, std::exp(-1.0L), 0},
      {MakeSetup(FormulaKind::PE, false, Parity::Opposite), 1, 1, 0},
      {MakeSetup(FormulaKind::PE, false, Parity::Opposite), 2, 0.108489L, 1e-6L},
      {MakeSetup(FormulaKind::PES, false, Parity::Opposite), 1, -3.628708L, 1e-6L},
      {MakeSetup(FormulaKind::PES, false, Parity::Opposite, true, true, true), 1, 0, 0},
  };
  for (const Case& c : cases) {
    PairLaw law(c.Setup);
    const Outcome<Extended> f = law.Interaction(c.R);
    ASSERT_TRUE(f.Ok());
    // A tolerance of 0 asks for equality after both sides are rounded to double.
    EXPECT_NEAR(static_cast<double>(*f.Value), static_cast<double>(c.Expected),
                static_cast<double>(c.Tolerance));
  }
}

// -dU/dr by central differences against the interaction.
TEST(PairLaw, InteractionIsMinusTheDerivativeOfThePotential) {
  for (LawSetup setup : AllSetups()) {
    setup.Acting = {0.75L, 1.1L, 5, 10, 15};
    PairLaw law(setup);
    for (Extended r : {0.45L, 0.8L, 0.9965L, 1.3L, 2.5L, 6.0L}) {
      // The step is a compromise: the error of the difference formula shrinks with h squared,
      // while the rounding error of the two potentials grows as h shrinks. Scaling it with r keeps
      // it equally fine at 0.45 and at 6.
      const Extended h = r * 1e-7L;
      const Outcome<Extended> up = law.Potential(r + h), down = law.Potential(r - h);
      const Outcome<Extended> f = law.Interaction(r);
      ASSERT_TRUE(up.Ok() && down.Ok() && f.Ok());
      const Extended derivative = -(*up.Value - *down.Value) / (2 * h);
      // Subtracting two nearly equal potentials leaves a rounding error in proportion to |U|, not
      // to the force. Adding |U| / r keeps the tolerance meaningful where the force passes close
      // to zero, as it does for PES near 0.9965.
      const Extended scale = std::fabs(*f.Value) + std::fabs(*up.Value) / r;
      EXPECT_NEAR(static_cast<double>(derivative), static_cast<double>(*f.Value),
                  static_cast<double>(1e-7L * scale))
          << "formula " << static_cast<int>(setup.Settings.Formula) << " taon "
          << setup.Settings.TaonMode << " r " << static_cast<double>(r);
    }
  }
}

// E and PE have a closed form; PES with every group off is zero.
TEST(PairLaw, RadialFunctionsOfEAndPE) {
  // Only B is set, since these closed forms depend on B and r alone: exp(-B/r) for E and -r^(B/r)
  // for PE, where B/r = 0.8 / 1.75.
  const Extended r = 1.75L;
  PairParameters p;
  p.B = 0.8L;
  const Outcome<Extended> e = RadialFunction({FormulaKind::E}, p, r);
  const Outcome<Extended> pe = RadialFunction({FormulaKind::PE}, p, r);
  ASSERT_TRUE(e.Ok() && pe.Ok());
  EXPECT_DOUBLE_EQ(static_cast<double>(*e.Value), std::exp(-0.8 / 1.75));
  EXPECT_DOUBLE_EQ(static_cast<double>(*pe.Value), -std::pow(1.75, 0.8 / 1.75));
  FormulaSettings none{FormulaKind::PES, false, true, true, true};
  EXPECT_EQ(*RadialFunction(none, p, r).Value, 0);
}

TEST(PairLaw, PotentialIsMinusKTimesATimesPhi) {
  for (LawSetup setup : AllSetups()) {
    setup.Acting.A = 2.5L;
    PairLaw law(setup);
    const Extended phi = *law.Radial(1.2L).Value;
    // The bracket matters for the bits: A times phi is rounded once, and the sign is applied
    // afterwards without further rounding. Radial leaves A out, so A must enter here exactly once.
    EXPECT_TRUE(SameBits(*law.Potential(1.2L).Value, -PairSignOf(setup) * (2.5L * phi)));
  }
}

TEST(PairLaw, FaultsAreNamedAndNoValueIsGiven) {
  struct Case {
    LawSetup Setup;
    PairParameters Acting;
    Extended R;
    std::string Fault;           // of the interaction and the potential; empty: both evaluate
    // Empty means the same as Fault, so a row cannot describe an interaction that evaluates while
    // its potential fails.
    std::string InteractionFault = "";  // when the interaction's differs
  };
  const LawSetup pes = MakeSetup(FormulaKind::PES, false, Parity::Opposite);
  const LawSetup pesNo2 = MakeSetup(FormulaKind::PES, false, Parity::Opposite, false, true);
  // With B = 0 the full PES formula divides by zero, but not once the group (2)' is left out, so
  // an omitted group must not be evaluated at all. In the last row exp(20000) is about 1e8686,
  // beyond the extended range.
  const Case cases[] = {
      // At r = 0 the law's direction d / r is 0 / 0 first.
      {MakeSetup(FormulaKind::E, false, Parity::Opposite), {}, 0, "Floating point division by zero",
       "Invalid floating point operation"},
      {MakeSetup(FormulaKind::PE, true, Parity::Same), {}, 0, "Floating point division by zero",
       "Invalid floating point operation"},
      {pes, {}, 0, "Floating point division by zero", "Invalid floating point operation"},
      {pes, {1, 0, 5, 10, 15}, 1, "Floating point division by zero"},
      {pesNo2, {1, 0, 5, 10, 15}, 1, ""},
      {pes, {1, 1, -5, 10, 15}, 1, "Invalid floating point operation"},
      {MakeSetup(FormulaKind::E, false, Parity::Opposite), {1, -20000, 5, 10, 15}, 1,
       "Floating point overflow"},
  };
  for (const Case& c : cases) {
    LawSetup setup = c.Setup;
    setup.Acting = c.Acting;
    PairLaw law(setup);
    const Outcome<Extended> f = law.Interaction(c.R), u = law.Potential(c.R);
    // Falls back to the common fault when the row names none for the interaction. Ok must then
    // agree with the fault text: a value exactly when the text is empty.
    const std::string& interactionFault = c.InteractionFault.empty() ? c.Fault : c.InteractionFault;
    EXPECT_EQ(f.Fault, interactionFault) << static_cast<double>(c.R);
    EXPECT_EQ(f.Ok(), interactionFault.empty());
    EXPECT_EQ(u.Fault, c.Fault) << static_cast<double>(c.R);
    EXPECT_EQ(u.Ok(), c.Fault.empty());
  }
}

// Both calls at r = 0 fault inside, yet the flags cleared beforehand must still be clear
// afterwards. A caller that tests its own flags would otherwise take these faults for its own.
TEST(PairLaw, TheCallersFlagsStayAsTheyWere) {
  std::feclearexcept(FE_ALL_EXCEPT);
  PairLaw law(MakeSetup(FormulaKind::PES, false, Parity::Opposite));
  EXPECT_FALSE(law.Potential(0).Ok());
  EXPECT_FALSE(law.Interaction(0).Ok());
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

TEST(DistanceGrid, EndsExactlyAndSpacesAsAsked) {
  const std::vector<Extended> linear = DistanceGrid(0.5L, 3, 6, Spacing::Linear);
  ASSERT_EQ(linear.size(), 6u);
  EXPECT_EQ(linear.front(), 0.5L);
  EXPECT_EQ(linear[1], 0.5L + 2.5L / 5);
  EXPECT_EQ(linear.back(), 3);
  const std::vector<Extended> log = DistanceGrid(0.01L, 100, 5, Spacing::Log);
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log.front(), 0.01L);
  EXPECT_NEAR(static_cast<double>(log[2]), 1.0, 1e-15);
  EXPECT_EQ(log.back(), 100);
  // A single point is the lower end; the upper end is then not reached.
  EXPECT_EQ(DistanceGrid(2, 5, 1, Spacing::Linear), std::vector<Extended>{2});
}

}  // namespace
}  // namespace orbenza::analysis
