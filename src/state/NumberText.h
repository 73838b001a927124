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

// Reads a number written with `separator` (the other separator is not accepted):
// optional blanks, an optional sign, digits with at most one separator, an optional
// exponent E or e with optional sign, optional blanks. Correctly rounded whatever the
// process locale; an underflow gives the subnormal or zero. Throws ConversionError
// "'<text>' is not a valid floating point value" for any other text and for values
// beyond the extended range ("NAN" and "INF" are not read).
Extended ParseNumber(const std::string& text, char separator);

// Reads a 32-bit decimal integer, with optional blanks around and an optional sign.
// Throws ConversionError "'<text>' is not a valid integer value".
std::int32_t ParseInteger(const std::string& text);

}  // namespace orbenza
