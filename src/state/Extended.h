#pragma once
// The program's one floating-point type: the 80-bit extended format
// (64-bit significand, 15-bit exponent). Every physical quantity, coordinate,
// angle and view factor is an Extended.

#include <limits>

namespace orbenza {

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits >= 64,
              "Orbenza needs a long double with at least 64 significand bits "
              "(x86 80-bit extended precision); this compiler/target has fewer.");
static_assert(std::numeric_limits<Extended>::max_exponent >= 16384,
              "Orbenza needs the 15-bit exponent range of the extended format.");

}  // namespace orbenza
