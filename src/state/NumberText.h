#pragma once
// Number text: the one formatter and the one reader of the program, with the
// decimal separator as a parameter ('.' or ',' from the user's locale).

#include <cstdint>
#include <string>

#include "state/Extended.h"

namespace orbenza {

// At most 15 significant digits, shortest form; plain notation when the decimal
// exponent e (|v| = 0.d1d2... x 10^e) is in -3..15, scientific otherwise:
// "0.01", "1E-5", "1.5E20", "1E15", "-2.5", "0,01". Non-finite: "NAN", "INF", "-INF".
std::string FormatNumber(Extended value, char separator);

// Reads a number written with `separator` (the other separator is not accepted).
// Throws ConversionError "'<text>' is not a valid floating point value".
Extended ParseNumber(const std::string& text, char separator);

// Reads a 32-bit decimal integer.
// Throws ConversionError "'<text>' is not a valid integer value".
std::int32_t ParseInteger(const std::string& text);

}  // namespace orbenza
