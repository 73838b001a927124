// Equilibrium distances: sign changes refined to adjacent extended values.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/Equilibria.h"

namespace orbenza::analysis {
namespace {

LawSetup MakeSetup(FormulaKind formula, bool taon, Parity parity) {
  LawSetup s;
  s.Settings.Formula = formula;
  s.Settings.TaonMode = taon;
  s.PairParity = parity;
  return s;
}

// Below and Above are neighbours with the signs of the kind, R one of them;
// or the three are one distance where the interaction is exactly zero.
void ExpectTight(PairLaw& law, const Equilibrium& e) {
  if (e.Below == e.Above) {
    EXPECT_EQ(e.R, e.Below);
    EXPECT_EQ(*law.Interaction(e.R).Value, 0);
    return;
  }
  EXPECT_EQ(std::nextafter(e.Below, e.Above), e.Above);
  EXPECT_TRUE(e.R == e.Below || e.R == e.Above);
  const Extended below = *law.Interaction(e.Below).Value;
  const Extended above = *law.Interaction(e.Above).Value;
  if (e.Kind == EquilibriumKind::Stable) {
    EXPECT_GT(below, 0);
    EXPECT_LT(above, 0);
  } else {
    EXPECT_LT(below, 0);
    EXPECT_GT(above, 0);
  }
}

// The bond at 0.9965; beyond about 1.21 the groups (3-:-5)' push, far more
// weakly than the bond pulls.
TEST(Equilibria, PesAtTheDefaultsBindsAtTheExamplesBondLength) {
  PairLaw law(MakeSetup(FormulaKind::PES, false, Parity::Opposite));
  const EquilibriumSearch s = FindEquilibria(law, DistanceGrid(0.6L, 3, 241, Spacing::Linear));
  EXPECT_FALSE(s.FaultAt);
  ASSERT_EQ(s.Found.size(), 2u);
  EXPECT_EQ(s.Found[0].Kind, EquilibriumKind::Stable);
  EXPECT_NEAR(static_cast<double>(s.Found[0].R), 0.9965, 5e-4);
  EXPECT_EQ(s.Found[1].Kind, EquilibriumKind::Unstable);
  EXPECT_NEAR(static_cast<double>(s.Found[1].R), 1.2118, 1e-4);
  for (const Equilibrium& e : s.Found) ExpectTight(law, e);
}

// PE: the sign is that of -k (1 - ln r), so the only zero is r = e; stable
// when k = -1, unstable when k = +1 (taon mode, same parity).
TEST(Equilibria, PeTurnsAtEWithTheKindOfThePairSign) {
  struct Case {
    bool Taon;
    Parity PairParity;
    EquilibriumKind Kind;
  };
  for (const Case& c : {Case{false, Parity::Opposite, EquilibriumKind::Stable},
                        Case{true, Parity::Opposite, EquilibriumKind::Stable},
                        Case{true, Parity::Same, EquilibriumKind::Unstable}}) {
    PairLaw law(MakeSetup(FormulaKind::PE, c.Taon, c.PairParity));
    const EquilibriumSearch s = FindEquilibria(law, DistanceGrid(0.5L, 10, 7, Spacing::Log));
    ASSERT_EQ(s.Found.size(), 1u);
    EXPECT_EQ(s.Found[0].Kind, c.Kind);
    EXPECT_NEAR(static_cast<double>(s.Found[0].R), std::exp(1.0), 1e-15);
    ExpectTight(law, s.Found[0]);
  }
}

TEST(Equilibria, NoneWhereTheSignNeverChanges) {
  PairLaw e(MakeSetup(FormulaKind::E, false, Parity::Opposite));
  EXPECT_TRUE(FindEquilibria(e, DistanceGrid(0.1L, 20, 50, Spacing::Log)).Found.empty());
  LawSetup off = MakeSetup(FormulaKind::PES, false, Parity::Opposite);
  off.Settings.Omit16 = off.Settings.Omit2 = off.Settings.Omit35 = true;
  PairLaw zero(off);
  EXPECT_TRUE(FindEquilibria(zero, DistanceGrid(0.1L, 20, 50, Spacing::Log)).Found.empty());
}

// A faulting distance is named and no change is looked for across it; the
// search goes on after it.
TEST(Equilibria, AFaultIsNamedAndSearchedPast) {
  PairLaw law(MakeSetup(FormulaKind::PE, false, Parity::Opposite));
  const EquilibriumSearch s = FindEquilibria(law, {0, 2, 3});
  ASSERT_TRUE(s.FaultAt);
  EXPECT_EQ(*s.FaultAt, 0);
  EXPECT_EQ(s.Fault, "Invalid floating point operation");  // d / r = 0 / 0
  ASSERT_EQ(s.Found.size(), 1u);
  EXPECT_NEAR(static_cast<double>(s.Found[0].R), std::exp(1.0), 1e-15);
  EXPECT_TRUE(FindEquilibria(law, {2, 0, 3}).Found.empty());
}

}  // namespace
}  // namespace orbenza::analysis
