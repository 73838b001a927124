#pragma once
// Exact number text of the batch program's tables: the shortest decimal text
// with '.' that reads back as the same extended value, bit for bit ("0.001",
// "-0", "4e-4951", "1.189731495357231765e+4932"). Non-finite values are written
// "INF", "-INF", "NAN" and "-NAN" (the sign of a NaN is kept, its payload is not).

#include <optional>
#include <string>
#include <string_view>

#include "state/Extended.h"

namespace orbenza::exchange {

std::string FormatExact(Extended value);

// Reads [+|-] digits [. digits] [e|E [+|-] digits] (at least one digit in the
// mantissa), or INF / NAN with an optional sign in any letter case; rounds to the
// nearest extended value. Nothing else is accepted, no spaces either. A finite
// text beyond the extended range is not accepted; one below it gives zero.
std::optional<Extended> ParseExact(std::string_view text);

}  // namespace orbenza::exchange
