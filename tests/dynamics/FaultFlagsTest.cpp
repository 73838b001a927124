// A scope of the floating-point flags starts clear and hands the caller back
// exactly the flags it had, whichever unit (x87 for the extended arithmetic,
// SSE for double) raised them before or inside it.

#include "dynamics/FaultFlags.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <limits>

#include "state/Extended.h"

namespace orbenza::testing {
namespace {

enum class Unit { X87, Sse };

// Raises `flag` by arithmetic in T: long double runs on the x87 unit, double
// on SSE.
template <typename T>
void RaiseIn(int flag) {
  volatile T zero = 0, one = 1, three = 3;
  volatile T big = std::numeric_limits<T>::max(), tiny = std::numeric_limits<T>::min();
  volatile T out = 0;
  if (flag == FE_DIVBYZERO) out = one / zero;
  if (flag == FE_INVALID) out = zero / zero;
  if (flag == FE_OVERFLOW) out = big * big;
  if (flag == FE_UNDERFLOW) out = tiny * tiny;
  if (flag == FE_INEXACT) out = one / three;
  (void)out;
}

void Raise(int flag, Unit unit) {
  if (unit == Unit::X87)
    RaiseIn<Extended>(flag);
  else
    RaiseIn<double>(flag);
}

struct FlagCase {
  const char* what;
  int before;  // raised before the scope
  Unit beforeUnit;
  int inside;  // raised inside it
  Unit insideUnit;
};

constexpr FlagCase kCases[] = {
    {"none, then division by zero in x87", 0, Unit::X87, FE_DIVBYZERO, Unit::X87},
    {"none, then invalid in SSE", 0, Unit::Sse, FE_INVALID, Unit::Sse},
    {"x87 overflow kept over an x87 division by zero", FE_OVERFLOW, Unit::X87, FE_DIVBYZERO,
     Unit::X87},
    {"SSE division by zero kept over an x87 overflow", FE_DIVBYZERO, Unit::Sse, FE_OVERFLOW,
     Unit::X87},
    {"x87 inexact kept over SSE invalid", FE_INEXACT, Unit::X87, FE_INVALID, Unit::Sse},
    {"SSE underflow kept over the same in x87", FE_UNDERFLOW, Unit::Sse, FE_UNDERFLOW, Unit::X87},
    {"x87 invalid kept, nothing inside", FE_INVALID, Unit::X87, 0, Unit::X87},
};

TEST(FaultFlags, AScopeStartsClearAndGivesTheCallerItsOwnFlagsBack) {
  for (const FlagCase& c : kCases) {
    SCOPED_TRACE(c.what);
    std::feclearexcept(FE_ALL_EXCEPT);
    Raise(c.before, c.beforeUnit);
    // Overflow and underflow come with inexact.
    const int before = std::fetestexcept(FE_ALL_EXCEPT);
    ASSERT_EQ(before & c.before, c.before);
    {
      FlagScope scope;
      EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
      Raise(c.inside, c.insideUnit);
      EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT) & c.inside, c.inside);
    }
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), before);
    // Cleared once more, the flags stay clear: nothing else was left set.
    ClearFlags();
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
  }
}

TEST(FaultFlags, ClearFlagsClearsBothUnits) {
  Raise(FE_OVERFLOW, Unit::X87);
  Raise(FE_DIVBYZERO, Unit::Sse);
  Raise(FE_INEXACT, Unit::Sse);
  ClearFlags();
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
  Raise(FE_INVALID, Unit::X87);
  EXPECT_EQ(RaisedFaults(), FE_INVALID);
  ClearFlags();
}

}  // namespace
}  // namespace orbenza::testing
