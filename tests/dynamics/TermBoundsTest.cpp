/*
 * Compares logarithmic upper bounds of pair terms with the terms themselves on random inputs from
 * fixed seeds, then checks the test that decides whether a term is too small to change a sum.
 * Bounds and terms meet as natural logarithms, so terms equal to zero are skipped.
 */
#include "dynamics/TermBounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "dynamics/PairTerms.h"

namespace orbenza::fast {
namespace {

// Draws evenly in the logarithm, so small and large magnitudes are equally covered; lo must be
// above 0.
Extended LogUniform(std::mt19937& rng, double lo, double hi) {
  std::uniform_real_distribution<double> u(std::log(lo), std::log(hi));
  return static_cast<Extended>(std::exp(u(rng)));
}

// The bounds decide which terms the fast step may leave out, so they must never
// fall below the true magnitude.
TEST(TermBounds, GIsNeverAboveItsBound) {
  std::mt19937 rng(3);
  int bounded = 0;
  for (int n = 0; n < 200000; ++n) {
    const Extended P = LogUniform(rng, 1e-3, 1e4);
    const Extended r = LogUniform(rng, 0.5, 1e3);
    const ParamTerms t = MakeParamTerms(P);
    const Extended g = G(t, r, std::exp(-2.0L * std::log(r)));
    const double bound = LnBoundG(t, r, std::log(static_cast<double>(r)));
    if (!std::isfinite(bound)) continue;
    ++bounded;
    if (g != 0) {
      ASSERT_LE(static_cast<double>(std::log(std::fabs(g))), bound) << P << " " << r;
    }
  }
  // Guards against a test that passes because most bounds were not finite and were skipped.
  EXPECT_GT(bounded, 100000);
}

TEST(TermBounds, GroupT1IsNeverAboveItsBound) {
  std::mt19937 rng(4);
  const Extended constant = 1e-14L * 125 * 0.09L * 75;
  for (int n = 0; n < 100000; ++n) {
    const Extended r = LogUniform(rng, 0.5, 1e6);
    for (Extended S : {-1.0L, 1.0L}) {
      const Extended t1 = GroupT1(r, S, constant);
      if (t1 != 0) {
        const double q = 0.09 * static_cast<double>(r);
        ASSERT_LE(static_cast<double>(std::log(std::fabs(t1))), LnBoundT1(q, std::log(q))) << r;
      }
    }
  }
}

// Near 1 an extended value has steps of 2^-63, so a quarter step is 2^-65: 2^-70 is below it,
// 2^-64 is not. A sum of zero or infinity never allows dropping a term.
TEST(TermBounds, NegligibleOnlyBelowAQuarterOfTheLastPlace) {
  const Extended one = 1;
  EXPECT_TRUE(Negligible(std::log(0x1p-70), one));
  EXPECT_FALSE(Negligible(std::log(0x1p-64), one));
  EXPECT_FALSE(Negligible(-1e300, 0.0L));
  EXPECT_FALSE(Negligible(-1e300, std::numeric_limits<Extended>::infinity()));
  // Adding a term at the bound leaves the sum unchanged.
  const Extended sum = 3.25L;
  const Extended tiny = std::exp(static_cast<Extended>(LnQuarterUlp(sum)));
  EXPECT_EQ(sum + tiny, sum);
  EXPECT_EQ(sum - tiny, sum);
}

}  // namespace
}  // namespace orbenza::fast
