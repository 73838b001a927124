#pragma once
// Number text: the one reader and the two writers of the program, each with the
// decimal separator as a parameter. The window passes the user's separator ('.'
// or ','); every other door ('orbenza-cli', the shared file formats, the Python
// module) passes '.'. Nothing here reads the process locale.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "state/Extended.h"

namespace orbenza {

// The window's display: at most 15 significant digits, shortest form; plain
// notation when the decimal exponent e (|v| = 0.d1d2... x 10^e) is in -3..15,
// scientific otherwise: "0.01", "1E-5", "1.5E20", "1E15", "-2.5", "0,01".
// Non-finite: "NAN", "INF", "-INF".
std::string FormatNumber(Extended value, char separator);

// Exact text (the batch program's tables, the exchange formats, the Python
// module): the shortest decimal text that reads back as the same extended
// value, bit for bit ("0.001", "-0", "4e-4951", "1.189731495357231765e+4932").
// Non-finite values are written "INF", "-INF", "NAN" and "-NAN" (the sign of a
// NaN is kept, its payload is not).
std::string FormatExact(Extended value, char separator);

// Fixed notation with `decimals` digits after the separator, as printf's "%.*f"
// writes in the C locale: timings and rates ("0.123457", "1500"); decimals 0..20.
std::string FormatFixed(double value, int decimals, char separator);
// `digits` significant digits, the shorter of plain and scientific notation, as
// printf's "%.*Lg" writes in the C locale ("0.000999999999999999999958", "1e-05").
std::string FormatSignificant(Extended value, int digits, char separator);

// The reader. Both forms take [+|-] digits [<separator> digits] [e|E [+|-] digits]
// with at least one digit in the mantissa (the other separator is not accepted),
// round correctly to the nearest extended value and give the subnormal or zero on
// an underflow; a finite text beyond the extended range is refused.
//
// The window's form: blanks (space, tab) around are allowed, "NAN" and "INF" are
// not read. Throws ConversionError "'<text>' is not a valid floating point value".
Extended ParseNumber(const std::string& text, char separator);
// The exact form: no blanks, and INF / NAN with an optional sign in any letter
// case (the reverse of FormatExact). Nothing when the text is not a number.
std::optional<Extended> ParseExact(std::string_view text, char separator);

// Reads a 32-bit decimal integer, with optional blanks around and an optional sign.
// Throws ConversionError "'<text>' is not a valid integer value".
std::int32_t ParseInteger(const std::string& text);

}  // namespace orbenza
