#include "state/ExtendedCodec.h"

#include <cmath>
#include <limits>

namespace orbenza {
namespace {

constexpr int kBias = 16383;
constexpr int kMaxBiased = 0x7FFF;           // infinities and NaNs
constexpr int kSubnormalScale = kBias + 62;  // value = significand x 2^-16445 at exponent 0
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

void Store(std::uint8_t* bytes, bool negative, int biased, std::uint64_t significand) {
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(significand >> (8 * i));
  const unsigned top = (negative ? 0x8000u : 0u) | static_cast<unsigned>(biased);
  bytes[8] = static_cast<std::uint8_t>(top & 0xFF);
  bytes[9] = static_cast<std::uint8_t>(top >> 8);
}

Extended Signed(bool negative, Extended magnitude) { return negative ? -magnitude : magnitude; }

}  // namespace

void EncodeExtended(Extended value, std::uint8_t* bytes) {
  const bool negative = std::signbit(value);
  if (std::isnan(value)) return Store(bytes, negative, kMaxBiased, kIntegerBit | kQuietBit);
  if (std::isinf(value)) return Store(bytes, negative, kMaxBiased, kIntegerBit);
  if (value == 0) return Store(bytes, negative, 0, 0);

  const Extended magnitude = std::fabs(value);
  int e = 0;
  const Extended fraction =
      std::frexp(magnitude, &e);  // magnitude = fraction x 2^e, fraction in [0.5, 1)
  int biased = e - 1 + kBias;
  // The significand as an integer; exact for a 64-bit significand, rounded to
  // nearest where the type is wider.
  Extended scaled = biased >= 1 ? std::ldexp(fraction, 64) : std::ldexp(magnitude, kSubnormalScale);
  scaled = std::nearbyint(scaled);
  const Extended two64 = std::ldexp(Extended{1}, 64);
  if (biased >= 1 && scaled >= two64) {
    scaled = std::ldexp(Extended{1}, 63);
    ++biased;
  }
  if (biased < 1) {
    biased = 0;
    if (scaled >= std::ldexp(Extended{1}, 63)) biased = 1;  // rounded up to the smallest normal
  }
  if (biased >= kMaxBiased) return Store(bytes, negative, kMaxBiased, kIntegerBit);
  Store(bytes, negative, biased, static_cast<std::uint64_t>(scaled));
}

Extended DecodeExtended(const std::uint8_t* bytes) {
  std::uint64_t significand = 0;
  for (int i = 0; i < 8; ++i) significand |= std::uint64_t{bytes[i]} << (8 * i);
  const unsigned top = bytes[8] | (unsigned{bytes[9]} << 8);
  const bool negative = (top & 0x8000u) != 0;
  const int biased = static_cast<int>(top & 0x7FFFu);
  const bool integerBit = (significand & kIntegerBit) != 0;
  const Extended nan = std::numeric_limits<Extended>::quiet_NaN();

  if (biased == kMaxBiased) {
    // Infinity needs the integer bit and a zero fraction; every other pattern
    // (NaNs, pseudo-NaNs, pseudo-infinities) is a NaN.
    if (integerBit && (significand & ~kIntegerBit) == 0) {
      return Signed(negative, std::numeric_limits<Extended>::infinity());
    }
    return std::copysign(nan, negative ? Extended{-1} : Extended{1});
  }
  if (biased == 0) {
    // Zero, denormals and pseudo-denormals: significand x 2^(1 - 16383 - 63).
    return Signed(negative, std::ldexp(static_cast<Extended>(significand), -kSubnormalScale));
  }
  if (!integerBit) return std::copysign(nan, negative ? Extended{-1} : Extended{1});  // unnormal
  return Signed(negative, std::ldexp(static_cast<Extended>(significand), biased - kBias - 63));
}

}  // namespace orbenza
