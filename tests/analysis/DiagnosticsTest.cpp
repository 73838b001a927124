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
  EXPECT_EQ(*d.MinDistance.Value, std::sqrt(5.0L));
  EXPECT_EQ(d.MinSlotI, 2);
  EXPECT_EQ(d.MinSlotJ, 7);
  EXPECT_TRUE(SameBits(*d.Total.Value, *d.Kinetic.Value + *d.Potential.Value));
}

// Equal parameters: each pair adds the law's U(r) of that parity exactly.
TEST(Diagnostics, PotentialOfEqualSlotsIsTheSumOfThePairPotentials) {
  for (bool taon : {false, true}) {
    SimulationState s = EmptyState();
    Place(s, 1, 0, 0, 0);
    Place(s, 2, -0.9965L, 0, 0);
    Place(s, 3, 0, -1.5L, 0);
    LawSetup same{Pes(taon), Parity::Same, {}};
    LawSetup opposite{Pes(taon), Parity::Opposite, {}};
    const Extended u12 = *PairLaw(opposite).Potential(0.9965L).Value;
    const Extended u13 = *PairLaw(same).Potential(1.5L).Value;
    const Extended u23 = *PairLaw(opposite).Potential(std::sqrt(0.9965L * 0.9965L + 1.5L * 1.5L)).Value;
    EXPECT_TRUE(SameBits(*Diagnose(s, Pes(taon)).Potential.Value, (u12 + u13) + u23));
  }
}

// Differing parameters: the mean of the two one-sided potentials.
TEST(Diagnostics, PotentialOfDifferentSlotsIsTheMeanOfBothSides) {
  SimulationState s = EmptyState();
  Place(s, 1, 0, 0, 0, 2, 1);
  Place(s, 2, -1.25L, 0, 0, 0.5L, 1.5L);
  const FormulaSettings e{FormulaKind::E};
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
  EXPECT_EQ(d.Potential.Fault, "Floating point division by zero");
  EXPECT_FALSE(d.Potential.Ok());
  EXPECT_EQ(d.Total.Fault, "Floating point division by zero");
  EXPECT_EQ(*d.Kinetic.Value, 4.5L);
  EXPECT_EQ(*d.MinDistance.Value, 0);

  SetVelocity(s, 1, 1e3000L);
  Place(s, 2, 2, 1, 1);
  const Diagnostics huge = Diagnose(s, Pes());
  EXPECT_EQ(huge.Kinetic.Fault, "Floating point overflow");
  EXPECT_EQ(huge.Total.Fault, "Floating point overflow");
  EXPECT_TRUE(huge.Potential.Ok());
  EXPECT_TRUE(huge.Momentum.Ok());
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

}  // namespace
}  // namespace orbenza::analysis
