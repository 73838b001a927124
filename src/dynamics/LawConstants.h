#pragma once
// The constants of the formula PES, in extended precision.

#include "state/Extended.h"

namespace orbenza::law {

inline constexpr Extended kS = 4.725L;   // s = 4.725 r
inline constexpr Extended kQ = 0.09L;    // q = 0.09 r
inline constexpr Extended kP = 1.029L;   // p = (1.029 / P) r
inline constexpr Extended kE = 0.1029L;  // one tenth of 1.029, in the exponent of G
inline constexpr Extended kK = 205.8L;   // 200 times 1.029
inline constexpr Extended kW = 2.5L;     // w = 2.5 - p^20

}  // namespace orbenza::law
