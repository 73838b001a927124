// The quantities of a configuration, each computed or its fault named.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

#include "analysis/Diagnostics.h"
#include "analysis/PairLaw.h"
#include "dynamics/Slots.h"

namespace orbenza::analysis {
namespace {

using orbenza::testing::EmptyState;
using orbenza::testing::Place;
using orbenza::testing::SameBits;
using orbenza::testing::SetVelocity;

// Checks what Diagnose derives from a table of slots, using states so small that the expected
// numbers can be worked out by hand. Tests fill an empty state with Place and SetVelocity, then
// read each outcome as a value or a fault text. Potentials are measured against PairLaw at the
// same distances. The last test carries one Diagnoser through a chain of edits and holds it to a
// fresh Diagnose after each, through the ExpectSame overloads.
FormulaSettings Pes(bool taon = false) { return {FormulaKind::PES, taon}; }

TEST(Diagnostics, KinematicQuantitiesOfThreeSlots) {
  SimulationState s = EmptyState();
  Place(s, 2, 1, 0, 0);
  Place(s, 7, 0, 2, 0);
  Place(s, 40, 0, 0, 3);
  SetVelocity(s, 2, 0, 1, 0);
  SetVelocity(s, 7, 0, 0, 2);
  SetVelocity(s, 40, 1, 0, 0);
  s.Table.Present[9] = 0;
  s.Table.X[9] = 0.5L;  // an empty slot counts for nothing
  const Diagnostics d = Diagnose(s, Pes());
  EXPECT_EQ(d.Present, 3);
  EXPECT_EQ(*d.Kinetic.Value, 0.5L * (1 + 4 + 1));
  EXPECT_EQ(d.Momentum.Value->X, 1);
  EXPECT_EQ(d.Momentum.Value->Y, 1);
  EXPECT_EQ(d.Momentum.Value->Z, 2);
  // r x u: (1,0,0)x(0,1,0) = (0,0,1); (0,2,0)x(0,0,2) = (4,0,0); (0,0,3)x(1,0,0) = (0,3,0).
  EXPECT_EQ(d.AngularMomentum.Value->X, 4);
  EXPECT_EQ(d.AngularMomentum.Value->Y, 3);
  EXPECT_EQ(d.AngularMomentum.Value->Z, 1);
  EXPECT_EQ(d.CentreOfMass.Value->X, 1.0L / 3);
  EXPECT_EQ(d.CentreOfMass.Value->Z, 1);
  // The pair distances are sqrt(5) for 2 and 7, sqrt(10) for 2 and 40 and sqrt(13) for 7 and 40,
  // so the first pair is nearest.
  EXPECT_EQ(*d.MinDistance.Value, std::sqrt(5.0L));
  EXPECT_EQ(d.MinSlotI, 2);
  EXPECT_EQ(d.MinSlotJ, 7);
  EXPECT_TRUE(SameBits(*d.Total.Value, *d.Kinetic.Value + *d.Potential.Value));
}

// Equal parameters: each pair adds the law's U(r) of that parity, exactly in
// the potential evaluated on its own; the diagnostics' potential, summed from
// the step's pair terms, within 1e-15 of the terms' magnitudes.
TEST(Diagnostics, PotentialOfEqualSlotsIsTheSumOfThePairPotentials) {
  for (bool taon : {false, true}) {
    SimulationState s = EmptyState();
    Place(s, 1, 0, 0, 0);
    Place(s, 2, -0.9965L, 0, 0);
    Place(s, 3, 0, -1.5L, 0);
    // Parity follows the slot numbers: 1 and 3 are both odd, while 2 differs from either, so two
    // pairs use the opposite law and one the same law.
    LawSetup same{Pes(taon), Parity::Same, {}};
    LawSetup opposite{Pes(taon), Parity::Opposite, {}};
    const Extended u12 = *PairLaw(opposite).Potential(0.9965L).Value;
    const Extended u13 = *PairLaw(same).Potential(1.5L).Value;
    const Extended u23 = *PairLaw(opposite).Potential(std::sqrt(0.9965L * 0.9965L + 1.5L * 1.5L)).Value;
    // Rounding depends on the order of addition, so the bitwise match is for pairs taken as 12,
    // 13, 23; another grouping could differ in the last bit.
    EXPECT_TRUE(SameBits(*PotentialEnergy(s, Pes(taon)).Value, (u12 + u13) + u23));
    EXPECT_NEAR(static_cast<double>(*Diagnose(s, Pes(taon)).Potential.Value),
                static_cast<double>((u12 + u13) + u23),
                1e-15 * static_cast<double>(std::fabs(u12) + std::fabs(u13) + std::fabs(u23)));
  }
}

// Differing parameters: the mean of the two one-sided potentials.
TEST(Diagnostics, PotentialOfDifferentSlotsIsTheMeanOfBothSides) {
  SimulationState s = EmptyState();
  Place(s, 1, 0, 0, 0, 2, 1);
  Place(s, 2, -1.25L, 0, 0, 0.5L, 1.5L);
  const FormulaSettings e{FormulaKind::E};
  // The braces repeat the parameters slots 1 and 2 were placed with, so each law sees the pair
  // with one slot's values.
  LawSetup one{e, Parity::Opposite, {2, 1}}, two{e, Parity::Opposite, {0.5L, 1.5L}};
  const Extended mean =
      (*PairLaw(one).Potential(1.25L).Value + *PairLaw(two).Potential(1.25L).Value) / 2;
  EXPECT_NEAR(static_cast<double>(*Diagnose(s, e).Potential.Value), static_cast<double>(mean),
              1e-18);
}

TEST(Diagnostics, FaultsStopOnlyTheirQuantity) {
  SimulationState s = EmptyState();
  Place(s, 1, 1, 1, 1);
  Place(s, 2, 1, 1, 1);
  SetVelocity(s, 1, 3);
  const Diagnostics d = Diagnose(s, Pes());
  // Both slots sit at (1,1,1), so the potential divides by a distance of zero and the total
  // inherits its fault. Kinetic energy, 3 * 3 / 2 = 4.5, and the smallest distance, 0, need no
  // such division.
  EXPECT_EQ(d.Potential.Fault, "Floating point division by zero");
  EXPECT_FALSE(d.Potential.Ok());
  EXPECT_EQ(d.Total.Fault, "Floating point division by zero");
  EXPECT_EQ(*d.Kinetic.Value, 4.5L);
  EXPECT_EQ(*d.MinDistance.Value, 0);

  // The speed itself fits an extended value, but its square, 1e6000, exceeds the largest, about
  // 1.19e4932. So kinetic energy and total overflow while momentum stays sound; moving slot 2 away
  // removes the earlier potential fault.
  SetVelocity(s, 1, 1e3000L);
  Place(s, 2, 2, 1, 1);
  const Diagnostics huge = Diagnose(s, Pes());
  EXPECT_EQ(huge.Kinetic.Fault, "Floating point overflow");
  EXPECT_EQ(huge.Total.Fault, "Floating point overflow");
  EXPECT_TRUE(huge.Potential.Ok());
  EXPECT_TRUE(huge.Momentum.Ok());
  // The state still overflows inside Diagnose, so finding no flag afterwards shows that the call
  // keeps its floating point flags from the caller.
  std::feclearexcept(FE_ALL_EXCEPT);
  Diagnose(s, Pes());
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

TEST(Diagnostics, WhatDoesNotApplyWithTooFewSlots) {
  SimulationState s = EmptyState();
  Diagnostics none = Diagnose(s, Pes());
  EXPECT_EQ(none.Present, 0);
  EXPECT_EQ(*none.Total.Value, 0);
  EXPECT_FALSE(none.CentreOfMass.Ok());
  // Not ok with an empty fault means the quantity does not apply, as opposed to having failed; the
  // sums over no slots are sound and 0.
  EXPECT_TRUE(none.CentreOfMass.Fault.empty());
  EXPECT_FALSE(none.MinDistance.Ok());
  Place(s, 4, 2, 0, 0);
  Diagnostics one = Diagnose(s, Pes());
  EXPECT_EQ(*one.Potential.Value, 0);
  EXPECT_EQ(one.CentreOfMass.Value->X, 2);
  EXPECT_FALSE(one.MinDistance.Ok());
  EXPECT_TRUE(one.MinDistance.Fault.empty());
  EXPECT_EQ(one.MinSlotI, 0);
}

void ExpectSame(const Outcome<Extended>& a, const Outcome<Extended>& b, const char* what) {
  EXPECT_EQ(a.Ok(), b.Ok()) << what;
  EXPECT_EQ(a.Fault, b.Fault) << what;
  if (a.Ok() && b.Ok()) {
    EXPECT_TRUE(SameBits(*a.Value, *b.Value)) << what;
  }
}

void ExpectSame(const Outcome<Vector3>& a, const Outcome<Vector3>& b, const char* what) {
  EXPECT_EQ(a.Ok(), b.Ok()) << what;
  EXPECT_EQ(a.Fault, b.Fault) << what;
  if (!a.Ok() || !b.Ok()) return;
  EXPECT_TRUE(SameBits(a.Value->X, b.Value->X)) << what;
  EXPECT_TRUE(SameBits(a.Value->Y, b.Value->Y)) << what;
  EXPECT_TRUE(SameBits(a.Value->Z, b.Value->Z)) << what;
}

// A Diagnoser kept over a run's changing states gives what Diagnose gives of
// each state alone, whatever changed since its last call.
TEST(Diagnostics, DiagnoserFollowsEveryChangeOfTheState) {
  SimulationState s = EmptyState();
  Place(s, 1, 0, 0, 0);
  Place(s, 2, 1.5L, 0, 0);
  Place(s, 5, 0, 2, 0.5L);
  SetVelocity(s, 2, 0.25L);
  struct Change {
    const char* What;
    void (*Apply)(SimulationState&, FormulaSettings&);
  };
  // The edits pile up on one state and one set of settings, so their order counts: slot 9 must be
  // added before it can be laid on slot 1, and the zero parameter is undone by the next entry.
  const Change changes[] = {
      {"as placed", [](SimulationState&, FormulaSettings&) {}},
      {"a slot moved", [](SimulationState& st, FormulaSettings&) { st.Table.X[5] = 0.75L; }},
      {"a parameter changed", [](SimulationState& st, FormulaSettings&) { st.Table.C[2] = 4; }},
      {"A changed", [](SimulationState& st, FormulaSettings&) { st.Table.A[1] = -2; }},
      {"a slot removed", [](SimulationState& st, FormulaSettings&) { st.Table.Present[2] = 0; }},
      {"a slot added", [](SimulationState& st, FormulaSettings&) { Place(st, 9, -1, -1, 1); }},
      {"groups switched off", [](SimulationState&, FormulaSettings& f) { f.Omit35 = true; }},
      {"gravon mode", [](SimulationState&, FormulaSettings& f) { f.TaonMode = false; }},
      {"formula E", [](SimulationState&, FormulaSettings& f) { f.Formula = FormulaKind::E; }},
      {"a zero parameter", [](SimulationState& st, FormulaSettings& f) {
         f = Pes(true);
         st.Table.D[1] = 0;
       }},
      {"the parameter back", [](SimulationState& st, FormulaSettings&) { st.Table.D[1] = 10; }},
      {"two slots at one place", [](SimulationState& st, FormulaSettings&) {
         st.Table.X[9] = st.Table.X[1], st.Table.Y[9] = st.Table.Y[1], st.Table.Z[9] = st.Table.Z[1];
       }},
      {"apart again", [](SimulationState& st, FormulaSettings&) { st.Table.X[9] = 3; }},
  };
  FormulaSettings f = Pes(true);
  // Declared outside the loop so that whatever it holds from one call meets the next edit; a new
  // one per pass would have nothing to carry over.
  Diagnoser diagnoser;
  for (const Change& change : changes) {
    change.Apply(s, f);
    const Diagnostics kept = diagnoser(s, f);
    const Diagnostics alone = Diagnose(s, f);
    EXPECT_EQ(kept.Present, alone.Present) << change.What;
    ExpectSame(kept.Kinetic, alone.Kinetic, change.What);
    ExpectSame(kept.Potential, alone.Potential, change.What);
    ExpectSame(kept.Total, alone.Total, change.What);
    ExpectSame(kept.Momentum, alone.Momentum, change.What);
    ExpectSame(kept.AngularMomentum, alone.AngularMomentum, change.What);
    ExpectSame(kept.CentreOfMass, alone.CentreOfMass, change.What);
    ExpectSame(kept.MinDistance, alone.MinDistance, change.What);
    EXPECT_EQ(kept.MinSlotI, alone.MinSlotI) << change.What;
    EXPECT_EQ(kept.MinSlotJ, alone.MinSlotJ) << change.What;
  }
  // The cases include faults of the potential, both from a parameter and from
  // a distance of zero.
  s.Table.D[1] = 0;
  // Slot 9 is at x = 3 again, away from slot 1, so this fault comes from the zero parameter alone.
  EXPECT_FALSE(diagnoser(s, f).Potential.Ok());
}

}  // namespace
}  // namespace orbenza::analysis
