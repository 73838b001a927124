/*
 * Compares two Diagnostics field by field, passing scalars and vectors to the matching
 * ExpectSameValue overload, which checks success first, then the fault, then the bits.
 */
#pragma once
// Two sets of diagnostics alike to the last bit: every quantity, its fault
// and the closest pair.

#include <gtest/gtest.h>

#include "analysis/DiagnosticsValues.h"
#include "../dynamics/Slots.h"

namespace orbenza::testing {

inline void ExpectSameValue(const analysis::Outcome<Extended>& a,
                            const analysis::Outcome<Extended>& b, const char* what) {
  // A failed ASSERT_EQ returns from this helper only, so the caller still goes on to the next
  // quantity. Past this line a.Ok() speaks for both sides, and two failures with equal faults
  // count as the same.
  ASSERT_EQ(a.Ok(), b.Ok()) << what;
  EXPECT_EQ(a.Fault, b.Fault) << what;
  if (!a.Ok()) return;
  EXPECT_TRUE(SameBits(*a.Value, *b.Value)) << what;
}

inline void ExpectSameValue(const analysis::Outcome<analysis::Vector3>& a,
                            const analysis::Outcome<analysis::Vector3>& b, const char* what) {
  ASSERT_EQ(a.Ok(), b.Ok()) << what;
  EXPECT_EQ(a.Fault, b.Fault) << what;
  if (!a.Ok()) return;
  EXPECT_TRUE(SameBits(a.Value->X, b.Value->X) && SameBits(a.Value->Y, b.Value->Y) &&
              SameBits(a.Value->Z, b.Value->Z))
      << what;
}

// Every quantity of `a` against `b`'s.
inline void ExpectSameDiagnostics(const analysis::Diagnostics& a, const analysis::Diagnostics& b) {
  EXPECT_EQ(a.Present, b.Present);
  ExpectSameValue(a.Kinetic, b.Kinetic, "kinetic");
  ExpectSameValue(a.Potential, b.Potential, "potential");
  ExpectSameValue(a.Total, b.Total, "total");
  ExpectSameValue(a.Momentum, b.Momentum, "momentum");
  ExpectSameValue(a.AngularMomentum, b.AngularMomentum, "angular momentum");
  ExpectSameValue(a.CentreOfMass, b.CentreOfMass, "centre");
  ExpectSameValue(a.MinDistance, b.MinDistance, "smallest distance");
  // Checked even when neither side has a smallest distance, so the slots must agree then too.
  EXPECT_EQ(a.MinSlotI, b.MinSlotI);
  EXPECT_EQ(a.MinSlotJ, b.MinSlotJ);
}

}  // namespace orbenza::testing
