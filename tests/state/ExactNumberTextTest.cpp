// The exact number text of the tables: every extended value reads back bit for
// bit, and only the documented shapes are read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "state/ExtendedCodec.h"
#include "state/NumberText.h"

namespace orbenza {
namespace {

// The fixed seed makes a failure repeat with the same values. Comparing the ten encoded bytes
// rather than the numbers also catches a lost sign of zero, since -0 == 0 would pass.
TEST(ExactNumber, EveryEncodedValueReadsBackBitForBit) {
  std::mt19937_64 random(20261222);
  for (int i = 0; i < 200000; ++i) {
    std::uint8_t bytes[10];
    std::uint64_t significand = random();
    // The remainder lies in 0 to 0x7FFE, so the exponent 0x7FFF of infinities and NaNs never
    // occurs; the next test covers those.
    unsigned exponent = static_cast<unsigned>(random() % 0x7FFF);
    if (i % 4 == 0) exponent = 0;  // subnormals and zeros
    // With exponent 0 this gives a signed zero, as at i = 388; with another exponent the integer
    // bit set below leaves an exact power of two.
    if (i % 97 == 0) significand = 0;
    // Canonical encodings: the integer bit set exactly for normal numbers.
    if (exponent != 0)
      significand |= std::uint64_t{1} << 63;
    else
      significand &= ~(std::uint64_t{1} << 63);
    std::memcpy(bytes, &significand, 8);
    // Bit 15 is the sign above the 15-bit exponent; the two bytes follow the significand, low byte
    // first.
    const unsigned top = exponent | (static_cast<unsigned>(random() & 1) << 15);
    bytes[8] = static_cast<std::uint8_t>(top & 0xFF);
    bytes[9] = static_cast<std::uint8_t>(top >> 8);

    const Extended value = DecodeExtended(bytes);
    const std::string text = FormatExact(value, '.');
    auto back = ParseExact(text, '.');
    ASSERT_TRUE(back) << text;
    std::uint8_t again[10];
    EncodeExtended(*back, again);
    ASSERT_EQ(std::memcmp(bytes, again, 10), 0) << text;
  }
}

TEST(ExactNumber, NonFiniteValuesHaveNamesThatReadBack) {
  using Limits = std::numeric_limits<Extended>;
  const Extended nan = Limits::quiet_NaN();
  // A NaN is unequal even to itself, so class and sign are compared instead of values.
  for (Extended value : {nan, -nan, Limits::infinity(), -Limits::infinity()}) {
    auto back = ParseExact(FormatExact(value, '.'), '.');
    ASSERT_TRUE(back);
    EXPECT_EQ(std::isnan(*back), std::isnan(value));
    EXPECT_EQ(std::signbit(*back), std::signbit(value));
    EXPECT_EQ(std::isinf(*back), std::isinf(value));
  }
  EXPECT_EQ(FormatExact(-nan, '.'), "-NAN");
  EXPECT_EQ(FormatExact(-Limits::infinity(), '.'), "-INF");
  EXPECT_EQ(FormatExact(0.001L, '.'), "0.001");
  EXPECT_EQ(FormatExact(-0.0L, '.'), "-0");
}

TEST(ExactNumber, ReadsOnlyPlainDecimalsAndTheNames) {
  // "1e-5000" lies below the smallest subnormal and reads as 0, while the overflowing "1e5000" is
  // refused below.
  const std::vector<std::pair<std::string, Extended>> accepted = {
      {"+1", 1},          {".5", 0.5L},   {"5.", 5}, {"1E-5", 1e-5L},
      {"-2.5e+3", -2500}, {"1e-5000", 0}, {"007", 7}};
  for (const auto& [text, value] : accepted) {
    SCOPED_TRACE(text);
    auto read = ParseExact(text, '.');
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, value);
  }
  for (const char* text : {"", " 1", "1 ", "1,5", "0x1p3", "1e", "e5", ".", "-", "nan(1)",
                           "infinity", "1e5000", "--1", "1.2.3"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseExact(text, '.'));
  }
  for (const char* text : {"inf", "-Inf", "+INF", "nan", "-NaN"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(ParseExact(text, '.'));
  }
}

}  // namespace
}  // namespace orbenza
