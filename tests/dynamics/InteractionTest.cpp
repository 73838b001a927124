/*
 * Checks the value, sign and failure behaviour of InteractionComponent, which adds up what the
 * present partners contribute to one slot along one axis. A test builds a state with EmptyState
 * and Place, chooses the formula and its switches through Settings, and compares the returned
 * Extended value or, through FaultOf, the text of the thrown FloatingPointError. Slot numbers
 * matter as much as positions, because their parity enters the sign of a pair.
 */
#include "dynamics/Interaction.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <string>

#include "Slots.h"
#include "state/Errors.h"
#include "support/LiteralReference.h"

namespace orbenza {
namespace {

using testing::EmptyState;
using testing::Place;

// The taon switch decides the sign of pairs of equal parity. The omit switches each drop one group
// of the PES sum, so the E and PE cases leave them false.
FormulaSettings Settings(FormulaKind formula, bool taon = false, bool omit16 = false,
                         bool omit2 = false, bool omit35 = false) {
  FormulaSettings s;
  s.Formula = formula;
  s.TaonMode = taon;
  s.Omit16 = omit16;
  s.Omit2 = omit2;
  s.Omit35 = omit35;
  return s;
}

// Turns the outcome into text so that one table can hold both kinds of row: an empty string means
// the evaluation finished. Exceptions of other types pass through and fail the test.
std::string FaultOf(const SimulationState& state, int i, Axis axis, const FormulaSettings& s) {
  try {
    InteractionComponent(state, i, axis, s);
  } catch (const FloatingPointError& e) {
    return e.what();
  }
  return "";
}

// The first check wants the exact bits of exp(3 ln 2), which rounding may keep from being 8. The
// tolerance of 1e-27 beside 1e-14 is a relative error of 1e-13.
TEST(Power, IsExpOfExponentTimesLogarithm) {
  EXPECT_EQ(Power(2, 3), std::exp(3 * std::log(2.0L)));
  EXPECT_NEAR(static_cast<double>(Power(10, -14)), 1e-14, 1e-27);
  EXPECT_EQ(Power(1, 20), 1);
}

// Opposite parity gives -1 in both modes, while equal parity takes the mode's sign: (1, 3) is -1
// for gravon and 1 for taon, but (2, 1) stays -1 in taon.
TEST(PairSign, FollowsModeAndParity) {
  const FormulaSettings gravon = Settings(FormulaKind::E, false);
  const FormulaSettings taon = Settings(FormulaKind::E, true);
  EXPECT_EQ(ModeSign(gravon), -1);
  EXPECT_EQ(ModeSign(taon), 1);
  EXPECT_EQ(PairSign(1, 3, gravon), -1);
  EXPECT_EQ(PairSign(1, 2, gravon), -1);
  EXPECT_EQ(PairSign(1, 3, taon), 1);
  EXPECT_EQ(PairSign(2, 1, taon), -1);
}

// One acting slot at distance x along the x axis from slot 1 at the origin.
struct PairCase {
  const char* name;
  FormulaSettings settings;
  int partner;
  Extended x;
  double expected;
  double tolerance;  // 0: exact
};

// Place defaults to A = 1 and B = 1, so an E pair at r = 1 has the size exp(-1). The offset to the
// partner counts as -1, hence a pair sign of -1 gives +exp(-1) and the taon sign of +1 for slots 1
// and 3 gives -exp(-1). The PE rows lie on both sides of r = e, where the value changes sign.
TEST(InteractionComponent, PairValues) {
  const double e1 = std::exp(-1.0);
  const PairCase cases[] = {
      {"E gravon opposite parity", Settings(FormulaKind::E), 2, 1, e1, 1e-15},
      {"E taon opposite parity", Settings(FormulaKind::E, true), 2, 1, e1, 1e-15},
      {"E gravon equal parity", Settings(FormulaKind::E), 3, 1, e1, 1e-15},
      {"E taon equal parity", Settings(FormulaKind::E, true), 3, 1, -e1, 1e-15},
      {"PE at r = 1", Settings(FormulaKind::PE), 2, 1, -1, 0},
      {"PE at r = 2", Settings(FormulaKind::PE), 2, 2, -0.108489, 5e-7},
      {"PE beyond r = e", Settings(FormulaKind::PE), 2, 3, 0.0158026, 1e-6},
      {"PES all groups", Settings(FormulaKind::PES), 2, 1, 3.628708, 5e-7},
      {"PES all omitted", Settings(FormulaKind::PES, false, true, true, true), 2, 1, 0, 0},
      {"PES all omitted far", Settings(FormulaKind::PES, true, true, true, true), 3, 7.5, 0, 0},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.name);
    SimulationState state = EmptyState();
    Place(state, 1, 0);
    Place(state, c.partner, c.x);
    const Extended value = InteractionComponent(state, 1, Axis::X, c.settings);
    if (c.tolerance == 0) {
      EXPECT_EQ(value, static_cast<Extended>(c.expected));
    } else {
      EXPECT_NEAR(static_cast<double>(value), c.expected, c.tolerance);
    }
    // The pair has no offset along y or z, so the result must be exactly 0, not merely small.
    EXPECT_EQ(InteractionComponent(state, 1, Axis::Y, c.settings), 0);
    EXPECT_EQ(InteractionComponent(state, 1, Axis::Z, c.settings), 0);
  }
}

TEST(InteractionComponent, PesGroupsHoldTheExtendedRange) {
  SimulationState state = EmptyState();
  Place(state, 1, 0);
  Place(state, 2, 1);
  // With k = -1, d = -1, r = 1 and A = 1 the component equals the group itself.
  const Extended t1 =
      InteractionComponent(state, 1, Axis::X, Settings(FormulaKind::PES, false, false, true, true));
  const Extended t2 =
      InteractionComponent(state, 1, Axis::X, Settings(FormulaKind::PES, false, true, false, true));
  const Extended t3 =
      InteractionComponent(state, 1, Axis::X, Settings(FormulaKind::PES, false, true, true, false));
  // A value near -1.2e-880 is far below the smallest double, about 4.9e-324. A detour through
  // double would turn it into 0 and fail this bound.
  EXPECT_LT(t1, -1.1e-880L);
  EXPECT_GT(t1, -1.3e-880L);
  EXPECT_LT(t3, -1.1e-81L);
  EXPECT_GT(t3, -1.3e-81L);
  // The total is about 3.63 and practically all t2. The other two lie far below its last bit, so
  // they show only when evaluated alone.
  EXPECT_EQ((t1 + t2) + t3, InteractionComponent(state, 1, Axis::X, Settings(FormulaKind::PES)));
}

TEST(InteractionComponent, NoPartnerGivesZero) {
  SimulationState state = EmptyState();
  Place(state, 5, 1, 2, 3);
  Place(state, 6, 1, 2, 3);
  state.Table.Present[6] = 0;  // an absent slot at the same place is never read
  for (FormulaKind f : {FormulaKind::E, FormulaKind::PE, FormulaKind::PES}) {
    for (Axis a : {Axis::X, Axis::Y, Axis::Z})
      EXPECT_EQ(InteractionComponent(state, 5, a, Settings(f)), 0);
  }
  // With no slots to walk, the sum is empty and gives 0, not a fault.
  state.SlotCount = 0;
  EXPECT_EQ(InteractionComponent(state, 5, Axis::X, Settings(FormulaKind::PES)), 0);
}

TEST(InteractionComponent, OnlyTheActingSlotsParametersCount) {
  for (FormulaKind f : {FormulaKind::E, FormulaKind::PE, FormulaKind::PES}) {
    SCOPED_TRACE(static_cast<int>(f));
    SimulationState state = EmptyState();
    Place(state, 1, 0, 0, 0);
    // Here r = sqrt(0.81 + 0.16 + 0.09), about 1.03. At r = 1 a power is 1 whatever its exponent,
    // which could hide a change of B.
    Place(state, 2, 0.9L, -0.4L, 0.3L);
    const Extended before = InteractionComponent(state, 1, Axis::X, Settings(f));
    ParticleTable& t = state.Table;
    t.A[1] = 7, t.B[1] = 3, t.C[1] = 2, t.D[1] = 4, t.F[1] = 9;
    EXPECT_TRUE(testing::SameBits(InteractionComponent(state, 1, Axis::X, Settings(f)), before));
    // The counter-check: the same kind of change in the partner must show, or the comparison above
    // would prove nothing.
    t.B[2] = 1.5L;
    EXPECT_NE(InteractionComponent(state, 1, Axis::X, Settings(f)), before);
  }
}

struct FaultCase {
  const char* name;
  FormulaSettings settings;
  Extended partnerX;
  Extended partnerB;
  const char* message;  // "" when it evaluates
};

TEST(InteractionComponent, FaultsNameTheirKind) {
  const char* invalid = "Invalid floating point operation";
  const char* divide = "Floating point division by zero";
  const char* overflow = "Floating point overflow";
  // Omitting the PES groups does not avoid the 0 / 0 of two coinciding slots, whereas omitting
  // (2)' does avoid the division by B = 0. For E, B = -20000 at r = 1 needs exp(20000), and
  // Extended ends near exp(11356).
  const FaultCase cases[] = {
      {"E same place", Settings(FormulaKind::E), 0, 1, invalid},
      {"PE same place", Settings(FormulaKind::PE), 0, 1, invalid},
      {"PES same place", Settings(FormulaKind::PES), 0, 1, invalid},
      {"PES same place, groups omitted", Settings(FormulaKind::PES, true, true, true, true), 0, 1,
       invalid},
      {"PES B = 0", Settings(FormulaKind::PES), 1, 0, divide},
      {"PES B = 0 with (2)' omitted", Settings(FormulaKind::PES, false, false, true, false), 1, 0,
       ""},
      {"PES B < 0", Settings(FormulaKind::PES), 1, -1, invalid},
      {"E large negative B", Settings(FormulaKind::E), 1, -20000, overflow},
      {"PE power beyond range", Settings(FormulaKind::PE), 2, 100000, overflow},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    SimulationState state = EmptyState();
    Place(state, 1, 0);
    Place(state, 2, c.partnerX, 0, 0, 1, c.partnerB);
    EXPECT_EQ(FaultOf(state, 1, Axis::X, c.settings), c.message);
  }
}

TEST(InteractionComponent, FirstFaultFollowsTheAxisPasses) {
  // Slot 2 overflows only on the y axis; slot 3 sits on slot 1 and fails on x.
  // The x pass over all partners comes before the y pass.
  SimulationState state = EmptyState();
  Place(state, 1, 0);
  Place(state, 2, 0, 1e-3L, 0, 1e4930L);
  Place(state, 3, 0);
  EXPECT_EQ(FaultOf(state, 1, Axis::X, Settings(FormulaKind::E)),
            "Invalid floating point operation");
  // With slot 3 gone, the y axis shows that slot 2 really does overflow, so the x result above was
  // a matter of order.
  state.Table.Present[3] = 0;
  EXPECT_EQ(FaultOf(state, 1, Axis::Y, Settings(FormulaKind::E)), "Floating point overflow");
}

TEST(InteractionComponent, LeavesTheCallersFlagsAlone) {
  SimulationState state = EmptyState();
  Place(state, 1, 0);
  Place(state, 2, 0);
  std::feclearexcept(FE_ALL_EXCEPT);
  EXPECT_THROW(InteractionComponent(state, 1, Axis::X, Settings(FormulaKind::E)),
               FloatingPointError);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
  // A flag the caller already had must neither make the next evaluation throw nor be cleared by
  // it. The exact comparison below also rules out a leaked inexact flag from exp(-1).
  std::feraiseexcept(FE_OVERFLOW);
  state.Table.X[2] = 1;
  InteractionComponent(state, 1, Axis::X, Settings(FormulaKind::E));
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_OVERFLOW);
  // The flags belong to the thread and would otherwise carry over into later tests.
  std::feclearexcept(FE_ALL_EXCEPT);
}

}  // namespace
}  // namespace orbenza
