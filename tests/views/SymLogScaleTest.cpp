/*
 * Checks a symmetric logarithmic axis scale from both ends: values go through Map and back through
 * Unmap, a threshold is fitted to sample values, and ticks are laid out for a given scale. The
 * inputs reach magnitudes a double cannot hold, so they stay in Extended, while mapped positions
 * are small enough for double.
 */
#include "views/SymLogScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orbenza {
namespace {

// The expected values follow sign(v) * log10(1 + |v| / threshold): with threshold 1, -99 gives
// -log10(100) = -2.
TEST(SymLogScaleTest, MapsEachSignOntoDecadesBeyondTheThreshold) {
  const Extended tiny = std::pow(10.0L, -880.0L);
  const struct {
    Extended threshold;
    Extended value;
    double mapped;
  } cases[] = {
      {1, 0, 0},
      {1, 9, 1},
      {1, -99, -2},
      {1, 0.5L, std::log10(1.5)},
      {tiny, tiny, std::log10(2.0)},
      {tiny, -tiny, -std::log10(2.0)},
      // Far beyond the threshold the mapping is the number of decades.
      {tiny, 3.6L, 880 + std::log10(3.6)},
      {tiny, -1e4000L, -(4000.0 + 880.0)},
  };
  for (const auto& c : cases) {
    const SymLogScale scale{c.threshold};
    // The tolerance is absolute up to a mapped size of 1 and relative beyond it.
    EXPECT_NEAR(scale.Map(c.value), c.mapped, 1e-12 * std::max(1.0, std::fabs(c.mapped)))
        << static_cast<double>(c.value);
  }
  const SymLogScale unit;
  EXPECT_EQ(unit.Map(-std::numeric_limits<Extended>::infinity()),
            -std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(unit.Map(std::numeric_limits<Extended>::quiet_NaN())));
}

TEST(SymLogScaleTest, UnmapReturnsTheValueInExtendedPrecision) {
  const SymLogScale scale{std::pow(10.0L, -880.0L)};
  for (const Extended value : {-1.2e-880L, 3.7e-870L, 3.628708L, -0.25L, 0.0L}) {
    const Extended back = scale.Unmap(scale.Map(value));
    // For 0 the tolerance is 0 too, so zero must come back exactly.
    EXPECT_LE(std::fabs(back - value), 1e-12L * std::fabs(value)) << static_cast<double>(value);
  }
}

// The decade is rounded down, so 0.05 gives -2. Zeros and infinities are skipped, and with nothing
// left the threshold is 1.
TEST(SymLogScaleTest, TheThresholdIsTheDecadeOfTheSmallestNonZeroMagnitude) {
  const struct {
    std::vector<Extended> values;
    int decade;
  } cases[] = {
      {{3.6L, -1.2e-880L, 0}, -880},
      {{2.5e-81L, 7.0L}, -81},
      {{0.05L, std::numeric_limits<Extended>::infinity()}, -2},
      {{0.001L, 1e-3L}, -3},
      {{1e-4000L}, -4000},
      {{0}, 0},
      {{}, 0},
  };
  for (const auto& c : cases) {
    const Extended threshold = FitSymLog(c.values).Threshold;
    // Compared as logarithms because 1e-4000 itself would become 0 in a double.
    EXPECT_NEAR(static_cast<double>(std::log10(threshold)), c.decade, 1e-12) << c.decade;
  }
}

TEST(SymLogScaleTest, TicksMarkZeroAndEveryDecadeThatFits) {
  const SymLogScale unit;
  std::vector<std::string> labels;
  for (const AxisTick& tick : SymLogTicks(unit, 1000, 10, true, true)) labels.push_back(tick.Label);
  EXPECT_EQ(labels, (std::vector<std::string>{"0", "1", "-1", "10", "-10", "100", "-100", "1000",
                                              "-1000"}));

  // 882 decades in at most five ticks a side: every 177th, positive values only.
  const SymLogScale wide{std::pow(10.0L, -880.0L)};
  // Stepping by 176 would add a sixth tick at 1, still within 3.6; zero is not counted towards the
  // five.
  const auto ticks = SymLogTicks(wide, 3.6L, 5, false, true);
  labels.clear();
  for (const AxisTick& tick : ticks) labels.push_back(tick.Label);
  EXPECT_EQ(labels,
            (std::vector<std::string>{"0", "1e-880", "1e-703", "1e-526", "1e-349", "1e-172"}));
  // Holds for one sign only, since with both the ticks alternate between positive and negative.
  for (std::size_t k = 1; k < ticks.size(); ++k)
    EXPECT_LT(ticks[k - 1].Position, ticks[k].Position);
  // With both signs off, zero still gets its tick.
  EXPECT_EQ(SymLogTicks(unit, 0.001L, 4, false, false).size(), 1u);
  std::vector<std::string> small;
  for (const AxisTick& tick : SymLogTicks(SymLogScale{0.001L}, 0.01L, 4, true, false))
    small.push_back(tick.Label);
  EXPECT_EQ(small, (std::vector<std::string>{"0", "-0.001", "-0.01"}));
}

}  // namespace
}  // namespace orbenza
