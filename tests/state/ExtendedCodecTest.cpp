/*
 * Checks the codec that turns an Extended value into ten bytes and back. Two helpers feed the
 * tests: one encodes a value, the other builds the same ten bytes by hand from a significand and a
 * sign-and-exponent word, so expected bytes do not depend on the codec. Fixed tables cover the
 * edges of the range, and seeded random loops cover the space between. On x86 the codec is also
 * held against the processor's own representation.
 */
#include "state/ExtendedCodec.h"

#include <gtest/gtest.h>

#include <array>
#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace orbenza {
namespace {

using Bytes = std::array<std::uint8_t, 10>;
using Limits = std::numeric_limits<Extended>;

Bytes Encode(Extended value) {
  Bytes bytes{};
  EncodeExtended(value, bytes.data());
  return bytes;
}

// Significand (bytes 0..7) and sign-and-exponent (bytes 8..9).
Bytes Pattern(std::uint64_t significand, std::uint16_t top) {
  Bytes bytes{};
  // Lowest byte first: bit 63 of the significand ends up as 0x80 in bytes[7].
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(significand >> (8 * i));
  bytes[8] = static_cast<std::uint8_t>(top);
  bytes[9] = static_cast<std::uint8_t>(top >> 8);
  return bytes;
}

// The significand stores its leading 1 explicitly in bit 63. One is therefore kInt with the
// exponent bias 0x3FFF, and three, 1.5 times 2, is kInt | (kInt >> 1) with 0x4000.
constexpr std::uint64_t kInt = std::uint64_t{1} << 63;

TEST(ExtendedCodec, WritesTheFileLayout) {
  const struct {
    const char* name;
    Extended value;
    Bytes bytes;
  } cases[] = {
      {"zero", 0, Pattern(0, 0)},
      {"negative zero", -0.0L, Pattern(0, 0x8000)},
      {"one", 1, Pattern(kInt, 0x3FFF)},
      {"minus two", -2, Pattern(kInt, 0xC000)},
      {"three", 3, Pattern(kInt | (kInt >> 1), 0x4000)},
      {"0.1", 0.1L, Pattern(0xCCCCCCCCCCCCCCCDull, 0x3FFB)},
      {"largest", Limits::max(), Pattern(~std::uint64_t{0}, 0x7FFE)},
      {"smallest normal", Limits::min(), Pattern(kInt, 0x0001)},
      {"smallest subnormal", Limits::denorm_min(), Pattern(1, 0)},
      {"negative subnormal", -Limits::denorm_min() * 12345, Pattern(12345, 0x8000)},
      {"infinity", Limits::infinity(), Pattern(kInt, 0x7FFF)},
      {"minus infinity", -Limits::infinity(), Pattern(kInt, 0xFFFF)},
      {"NaN", Limits::quiet_NaN(), Pattern(kInt | (kInt >> 1), 0x7FFF)},
      {"minus NaN", -Limits::quiet_NaN(), Pattern(kInt | (kInt >> 1), 0xFFFF)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Bytes are compared, not values, because -0.0 equals 0 and a NaN does not equal itself.
    EXPECT_EQ(Encode(c.value), c.bytes);
  }
}

TEST(ExtendedCodec, ValuesRoundTrip) {
  const Extended values[] = {0,
                             -0.0L,
                             1,
                             -1,
                             0.1L,
                             3.14159265358979323846L,
                             -1e-4000L,
                             Limits::max(),
                             -Limits::max(),
                             Limits::min(),
                             Limits::min() / 3,
                             Limits::denorm_min(),
                             -Limits::denorm_min() * 777,
                             Limits::infinity(),
                             -Limits::infinity()};
  for (Extended value : values) {
    // The double is just a label; values beyond its range show up as zero or infinity.
    SCOPED_TRACE(static_cast<double>(value));
    const Bytes bytes = Encode(value);
    const Extended back = DecodeExtended(bytes.data());
    EXPECT_EQ(back, value);
    // Equality does not tell -0.0 from 0, so the sign is checked separately.
    EXPECT_EQ(std::signbit(back), std::signbit(value));
  }
  for (Extended nan : {Limits::quiet_NaN(), -Limits::quiet_NaN()}) {
    // The temporary array lives until the end of this full expression, so the pointer stays valid
    // during the decoding.
    const Extended back = DecodeExtended(Encode(nan).data());
    EXPECT_TRUE(std::isnan(back));
    EXPECT_EQ(std::signbit(back), std::signbit(nan));
  }
}

// With exponent zero, a set integer bit counts as exponent 1, so kInt | 5 gives the smallest
// normal plus five subnormal steps. With a non-zero exponent, a clear integer bit gives a NaN that
// keeps the sign.
TEST(ExtendedCodec, ForeignPatternsDecodeToDefinedValues) {
  const struct {
    const char* name;
    Bytes bytes;
    Extended value;  // NaN: any NaN with the pattern's sign
  } cases[] = {
      {"pseudo-denormal", Pattern(kInt, 0), Limits::min()},
      {"negative pseudo-denormal", Pattern(kInt | 5, 0x8000),
       -(Limits::min() + 5 * Limits::denorm_min())},
      {"unnormal", Pattern(kInt >> 1, 0x3FFF), Limits::quiet_NaN()},
      {"negative unnormal zero", Pattern(0, 0xBFFF), -Limits::quiet_NaN()},
      {"pseudo-infinity", Pattern(0, 0x7FFF), Limits::quiet_NaN()},
      {"pseudo-NaN", Pattern((kInt >> 1) | 1, 0xFFFF), -Limits::quiet_NaN()},
      {"signalling NaN", Pattern(kInt | 1, 0x7FFF), Limits::quiet_NaN()},
      {"NaN with payload", Pattern(kInt | (kInt >> 1) | 0xABCDEF, 0xFFFF), -Limits::quiet_NaN()},
  };
  // The exception flags are sticky, so earlier arithmetic must be cleared before the check after
  // the loop means anything. That check shows that decoding even a signalling NaN raises no
  // invalid operation.
  std::feclearexcept(FE_ALL_EXCEPT);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Extended value = DecodeExtended(c.bytes.data());
    if (std::isnan(c.value)) {
      EXPECT_TRUE(std::isnan(value));
    } else {
      EXPECT_EQ(value, c.value);
    }
    EXPECT_EQ(std::signbit(value), std::signbit(c.value));
  }
  EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0);
}

// Canonical patterns (not NaN, integer bit set exactly when the exponent is
// non-zero) come back byte for byte.
TEST(ExtendedCodec, RandomCanonicalPatternsRoundTripByteForByte) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 100000; ++i) {
    std::uint64_t significand = random();
    const auto top = static_cast<std::uint16_t>(random());
    const int exponent = top & 0x7FFF;
    if (exponent == 0x7FFF) continue;
    // Without this, exponent 0 with the integer bit set would decode to a normal number and come
    // back with exponent 1, which is a different byte pattern.
    significand = exponent == 0 ? significand & ~kInt : significand | kInt;
    const Bytes bytes = Pattern(significand, top);
    ASSERT_EQ(Encode(DecodeExtended(bytes.data())), bytes) << i;
  }
}

#if defined(__x86_64__) || defined(__i386__)
// Where long double is the x87 type, the codec agrees with its memory image.
TEST(ExtendedCodec, MatchesTheX87MemoryImage) {
  std::mt19937_64 random(11);
  for (int i = 0; i < 100000; ++i) {
    // The exponent falls in 1 to 0x7FFE, which leaves out zero, subnormals, infinities and NaNs;
    // the sign goes into bit 15.
    const auto top = static_cast<std::uint16_t>(1 + random() % 0x7FFE) | ((random() & 1) << 15);
    const Bytes bytes = Pattern(random() | kInt, static_cast<std::uint16_t>(top));
    Extended value = 0;
    // Ten bytes are copied, not sizeof(value), because the type is padded in memory and the array
    // ends after ten.
    std::memcpy(&value, bytes.data(), 10);
    ASSERT_EQ(DecodeExtended(bytes.data()), value) << i;
    ASSERT_EQ(Encode(value), bytes) << i;
  }
}
#endif

}  // namespace
}  // namespace orbenza
