// The step is of first order: the energy error of the eccentric pair over the
// same time halves with Dt, at the values the documentation shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "analysis/StepError.h"

namespace orbenza::testing {
namespace {

// Two significant digits, "4.0e-03": the documentation's form.
std::string Rounded(Extended v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1Le", v);
  return text;
}

TEST(StepError, TheEccentricPairsEnergyErrorHalvesWithDt) {
  StepSettings settings;  // E, gravon mode, Cool clear
  const struct {
    Extended Dt;
    std::int64_t Steps;  // t = 10
    const char* Error;
  } rows[] = {{0.02L, 500, "4.0e-03"}, {0.01L, 1000, "2.0e-03"}, {0.005L, 2000, "1.0e-03"}};
  Extended previous = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(Rounded(row.Dt));
    const analysis::Outcome<Extended> error =
        analysis::MaxRelativeEnergyError(analysis::EccentricPair(row.Dt), settings, row.Steps);
    ASSERT_TRUE(error.Ok()) << error.Fault;
    EXPECT_EQ(Rounded(*error.Value), row.Error);
    if (previous > 0) {
      EXPECT_GT(previous / *error.Value, 1.9L);
      EXPECT_LT(previous / *error.Value, 2.1L);
    }
    previous = *error.Value;
  }
}

TEST(StepError, ZeroStepsHaveNoErrorAndAFaultIsNamed) {
  StepSettings settings;
  const analysis::Outcome<Extended> none =
      analysis::MaxRelativeEnergyError(analysis::EccentricPair(0.01L), settings, 0);
  ASSERT_TRUE(none.Ok());
  EXPECT_EQ(*none.Value, 0);

  SimulationState together = analysis::EccentricPair(0.01L);
  together.Table.X[2] = together.Table.X[1];
  together.Table.AlignCopies(2);
  const analysis::Outcome<Extended> fault =
      analysis::MaxRelativeEnergyError(together, settings, 10);
  EXPECT_FALSE(fault.Ok());
  EXPECT_FALSE(fault.Fault.empty());
}

}  // namespace
}  // namespace orbenza::testing
