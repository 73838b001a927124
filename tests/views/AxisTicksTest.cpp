// A plot axis at any magnitude: nice ticks over the values, labelled with one
// shared exponent, zero as "0", and plot units a chart can hold.

#include "views/AxisTicks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

namespace orbenza::testing {
namespace {

// The value a tick stands for, read back from its label and the shared exponent.
Extended LabelValue(const LinearAxis& axis, const AxisTick& tick) {
  return std::strtold(tick.Label.c_str(), nullptr) * PowerOfTen(axis.LabelExponent);
}

struct MagnitudeCase {
  Extended low, high;
  int labelExponent;  // of the shared "×1eN"
  bool zero;          // a tick at 0
};

constexpr MagnitudeCase kMagnitudes[] = {
    {-0.5e-300L, 2.5e-300L, -300, true},
    {1.2e-300L, 1.7e-300L, -300, false},
    {-0.5e-13L, 2.5e-13L, -13, true},
    {0, 4.4e-20L, -20, true},
    {-0.5L, 2.5L, 0, true},
    {0, 1000, 0, true},
    {0, 45000, 4, true},
    {0, 1.2e6L, 6, true},
    {-0.5e300L, 2.5e300L, 300, true},
    {-3e-4000L, 7e-4000L, -4000, true},
    {-7.5e-6L, 1.2e-6L, -6, true},
    {0.8999956L, 0.9000001L, 0, false},
};

TEST(AxisTicks, TicksCoverTheValuesWithOneSharedExponentAtAnyMagnitude) {
  for (const MagnitudeCase& c : kMagnitudes) {
    SCOPED_TRACE(std::to_string(static_cast<double>(c.high)));
    const LinearAxis axis = FitLinearAxis(c.low, c.high);
    EXPECT_EQ(axis.LabelExponent, c.labelExponent);
    EXPECT_EQ(axis.ExponentText(),
              c.labelExponent == 0 ? std::string() : "\u00d71e" + std::to_string(c.labelExponent));
    // Plot units of moderate size, which the chart's doubles hold.
    EXPECT_LE(std::fabs(axis.High), 1e10);
    EXPECT_GT(axis.High - axis.Low, 1e-10 * std::fabs(axis.High));
    EXPECT_LE(axis.Value(axis.Low), c.low);
    EXPECT_GE(axis.Value(axis.High), c.high);
    ASSERT_GE(axis.Ticks.size(), 3u);
    EXPECT_LE(axis.Ticks.size(), 11u);
    std::set<std::string> labels;
    bool zero = false;
    for (const AxisTick& tick : axis.Ticks) {
      SCOPED_TRACE(tick.Label);
      labels.insert(tick.Label);
      EXPECT_GE(tick.Position, axis.Low);
      EXPECT_LE(tick.Position, axis.High);
      // The label says what stands at its place.
      const Extended at = axis.Value(tick.Position);
      EXPECT_NEAR(static_cast<double>(LabelValue(axis, tick) / PowerOfTen(c.labelExponent)),
                  static_cast<double>(at / PowerOfTen(c.labelExponent)), 1e-9);
      if (tick.Label == "0") zero = true;
      if (at == 0) {
        EXPECT_EQ(tick.Label, "0");
      }
      EXPECT_EQ(tick.Label.find('e'), std::string::npos) << "the exponent is shared";
      EXPECT_LE(tick.Label.size(), c.zero ? 5u : 10u);
    }
    EXPECT_EQ(labels.size(), axis.Ticks.size()) << "neighbouring labels differ";
    EXPECT_EQ(zero, c.zero);
  }
}

// The plot units are the values themselves where a chart tells ranges apart,
// and a power of ten of them beyond.
TEST(AxisTicks, PlotUnitsAreTheValuesWhereAChartCanHoldThem) {
  const struct {
    Extended value;
    int plotExponent;
  } cases[] = {{1, 0},          {2e-9L, 0},    {8e8L, 0},        {2.5e-13L, -13},
               {3e-300L, -300}, {4e300L, 300}, {5e-4000L, -4000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.value));
    const LinearAxis axis = FitLinearAxis(0, c.value);
    EXPECT_EQ(axis.PlotExponent, c.plotExponent);
    const double plotted = axis.Plot(c.value);
    EXPECT_GT(plotted, 0);
    EXPECT_LE(plotted, axis.High);
    EXPECT_NEAR(static_cast<double>(axis.Value(plotted) / c.value), 1, 1e-15);
  }
}

TEST(AxisTicks, ValuesOfOneSignKeepTheAxisOnTheirSideOfZero) {
  const struct {
    const char* what;
    Extended low, high;
  } cases[] = {{"|p| near zero", 0, 4e-20L},
               {"|p| of one value", 4e-20L, 4e-20L},
               {"all zero", 0, 0},
               {"positive, away from 0", 0.02L, 1.6L},
               {"negative", -3, -0.01L}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const LinearAxis axis = FitLinearAxis(c.low, c.high, {0.05, 0.25, false});
    if (c.low >= 0) {
      EXPECT_GE(axis.Low, 0);
    }
    if (c.high < 0) {
      EXPECT_LE(axis.High, 0);
    }
    EXPECT_LE(axis.Value(axis.Low), c.low);
    EXPECT_GE(axis.Value(axis.High), c.high);
    EXPECT_GT(axis.High, axis.Low);
  }
  // A single value stands inside its axis, not on its edge.
  const LinearAxis single = FitLinearAxis(1.6L, 1.6L);
  EXPECT_LT(single.Low, 1.6);
  EXPECT_GT(single.High, 1.6);
}

TEST(AxisTicks, ALogAxisHasTicksAtDecadesLabelledWithTheirPower) {
  const struct {
    Extended smallest, largest;
    const char* first;
    const char* last;
    std::size_t count;
  } cases[] = {{2e-16L, 3e-13L, "1e-16", "1e-12", 5},
               {1e-300L, 1, "1e-300", "1", 4},
               {0.05L, 20, "0.01", "100", 5},
               {5e-4000L, 5e-3990L, "1e-4000", "1e-3985", 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    const LinearAxis axis = FitLogAxis(c.smallest, c.largest);
    ASSERT_FALSE(axis.Ticks.empty());
    EXPECT_EQ(axis.Ticks.front().Label, c.first);
    EXPECT_EQ(axis.Ticks.back().Label, c.last);
    EXPECT_LE(axis.Ticks.size(), 6u);
    EXPECT_EQ(axis.Ticks.size(), c.count);
    EXPECT_LE(axis.Plot(c.smallest), axis.Plot(c.largest));
    EXPECT_GE(axis.Plot(c.smallest), axis.Low);
    EXPECT_LE(axis.Plot(c.largest), axis.High);
    EXPECT_TRUE(std::isnan(axis.Plot(0))) << "zero has no place on a log axis";
  }
}

}  // namespace
}  // namespace orbenza::testing
