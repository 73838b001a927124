#pragma once
// The 10-byte little-endian 80-bit extended format of the files, encoded and
// decoded by portable arithmetic (no reliance on the in-memory layout).

#include <cstdint>

#include "state/Extended.h"

namespace orbenza {

// Writes bytes[0..9]: significand with explicit integer bit, then sign and
// 15-bit biased exponent (bias 16383).
void EncodeExtended(Extended value, std::uint8_t* bytes);

// Reads bytes[0..9]. Every bit pattern gives a defined value: pseudo-denormals
// their numeric value; unnormals, pseudo-NaNs and pseudo-infinities a NaN.
Extended DecodeExtended(const std::uint8_t* bytes);

}  // namespace orbenza
