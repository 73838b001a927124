/*
 * Checks the conversions between numbers and text. Tables fix the form that FormatNumber writes,
 * the forms that ParseNumber and ParseInteger accept, and the exact message of the ConversionError
 * thrown for the rest. The decimal separator is an argument of the floating-point functions, so
 * both '.' and ',' are tried. A random loop at the end chains formatting, parsing and formatting
 * again.
 */
#include "state/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "state/Errors.h"

namespace orbenza {
namespace {

using Limits = std::numeric_limits<Extended>;

struct FormatCase {
  Extended value;
  char separator;
  const char* text;
};

// Plain notation covers decimal exponents from -4 to 14: 0.0001 and 100000000000000 are written
// out, while 0.00001 becomes 1E-5 and 1e15 becomes 1E15. Trailing zeros are dropped, and negative
// zero loses its sign.
TEST(FormatNumber, WritesFifteenDigitsInTheShortestForm) {
  const FormatCase cases[] = {
      {0.01L, '.', "0.01"},
      {0.0001L, '.', "0.0001"},
      {0.00001L, '.', "1E-5"},
      {1234567.5L, '.', "1234567.5"},
      {1e15L, '.', "1E15"},
      {-2.5L, '.', "-2.5"},
      {1.5e20L, '.', "1.5E20"},
      {0.01L, ',', "0,01"},
      {1234567.5L, ',', "1234567,5"},
      {1.5e20L, ',', "1,5E20"},
      {-0.00015L, ',', "-0,00015"},
      {0, '.', "0"},
      {-0.0L, '.', "0"},
      {1, '.', "1"},
      {100, '.', "100"},
      {123.456L, '.', "123.456"},
      {1e14L, '.', "100000000000000"},
      {999999999999999.0L, '.', "999999999999999"},
      {1.0L / 3, '.', "0.333333333333333"},
      {2.0L / 3, '.', "0.666666666666667"},
      {123456789012345678.0L, '.', "1.23456789012346E17"},
      {1.25e-5L, '.', "1.25E-5"},
      {-1e-300L, '.', "-1E-300"},
      {1e4932L, '.', "1E4932"},
      // Rounding to 15 digits comes first and decides the notation.
      {999999999999999.9L, '.', "1E15"},
      {0.000999999999999999999L, '.', "0.001"},
      {0.0000999999999999999999L, '.', "0.0001"},
      {0.00000999999999999999999L, '.', "1E-5"},
      {0.099999999999999999L, '.', "0.1"},
      {Limits::max(), '.', "1.18973149535723E4932"},
      {Limits::denorm_min(), '.', "3.64519953188247E-4951"},
      {Limits::quiet_NaN(), '.', "NAN"},
      {Limits::infinity(), ',', "INF"},
      {-Limits::infinity(), '.', "-INF"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatNumber(c.value, c.separator), c.text);
  }
}

struct ParseCase {
  const char* text;
  char separator;
  Extended value;
};

// Surrounding spaces, a leading plus, leading zeros and either case of E are accepted, and digits
// may be absent on one side of the separator.
TEST(ParseNumber, ReadsTheGivenSeparatorOnly) {
  const ParseCase cases[] = {
      {"0.01", '.', 0.01L}, {"0,01", ',', 0.01L},
      {"0.1", '.', 0.1L},   {"  12 ", '.', 12},
      {"-2.5", '.', -2.5L}, {"-2,5", ',', -2.5L},
      {"+3", ',', 3},       {"1E-5", '.', 1e-5L},
      {"1e-5", ',', 1e-5L}, {"1,5E+20", ',', 1.5e20L},
      {"5.", '.', 5},       {",25", ',', 0.25L},
      {"007", '.', 7},      {"1.18973149535723E4932", '.', 1.18973149535723e4932L},
      {"1E-5000", '.', 0},  // underflow gives zero
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseNumber(c.text, c.separator), c.value);
  }
  // The sign of zero survives parsing although FormatNumber does not write it; == would not see
  // the difference.
  EXPECT_TRUE(std::signbit(ParseNumber("-0", '.')));
  // The text is rounded to 15 digits, but the neighbouring values are zero and twice this one, so
  // the nearest is still the smallest subnormal.
  EXPECT_EQ(ParseNumber("3.64519953188247E-4951", '.'), Limits::denorm_min());
}

// Overflow is an error, unlike underflow. INF and NAN are refused too, so FormatNumber's text for
// non-finite values does not read back. Hexadecimal and "inf", which the C library's parser takes,
// are refused as well.
TEST(ParseNumber, RejectsOtherText) {
  const struct {
    const char* text;
    char separator;
  } cases[] = {
      {"", '.'},        {"  ", '.'},      {"0.5", ','}, {"0,5", '.'}, {"abc", '.'},
      {"1.2.3", '.'},   {"1,000.5", '.'}, {"1E", '.'},  {"E5", '.'},  {".", '.'},
      {"-", '.'},       {"1 2", '.'},     {"INF", '.'}, {"NAN", '.'}, {"inf", '.'},
      {"0x10", '.'},    {"1.5f", '.'},    {"--1", '.'}, {"1E+", '.'}, {"1E5000", '.'},
      {"-1E5000", ','},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseNumber(c.text, c.separator);
      ADD_FAILURE() << "accepted";
    } catch (const ConversionError& e) {
      // The message quotes the text untrimmed, so two spaces appear as two spaces between the
      // quotes.
      EXPECT_EQ(e.what(), "'" + std::string(c.text) + "' is not a valid floating point value");
    }
  }
}

TEST(ParseInteger, ReadsThirtyTwoBitDecimals) {
  const struct {
    const char* text;
    std::int32_t value;
  } accepted[] = {{"7", 7},
                  {" -12 ", -12},
                  {"+5", 5},
                  {"2147483647", 2147483647},
                  {"-2147483648", std::numeric_limits<std::int32_t>::min()}};
  for (const auto& c : accepted) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseInteger(c.text), c.value);
  }
  // The two ten-digit numbers lie one step outside the 32-bit range; the twenty-digit one does not
  // fit in 64 bits either.
  for (const char* text :
       {"", "-", "2147483648", "-2147483649", "99999999999999999999", "1.5", "abc", "12a", "$10"}) {
    SCOPED_TRACE(text);
    try {
      ParseInteger(text);
      ADD_FAILURE() << "accepted";
    } catch (const ConversionError& e) {
      EXPECT_EQ(e.what(), "'" + std::string(text) + "' is not a valid integer value");
    }
  }
}

TEST(NumberText, WrittenTextReadsBackToTheSameFifteenDigits) {
  std::mt19937_64 random(20261222);
  std::uniform_int_distribution<int> exponents(-16440, 16380);
  for (int i = 0; i < 20000; ++i) {
    // Setting the lowest bit keeps the integer from being zero; scaling by 2^-64 puts it between 0
    // and 1.
    const Extended fraction = std::ldexp(static_cast<Extended>(random() | 1), -64);
    // Even rounds span nearly the whole exponent range, subnormals included. Odd rounds divide the
    // exponent by 200, giving -82 to 81, so that plain notation turns up as well.
    Extended value = std::ldexp(fraction, i % 2 == 0 ? exponents(random) : exponents(random) / 200);
    if (i % 3 == 0) value = -value;
    for (char separator : {'.', ','}) {
      const std::string text = FormatNumber(value, separator);
      SCOPED_TRACE(text);
      const Extended back = ParseNumber(text, separator);
      // The texts are compared because 15 digits do not identify a 64-bit significand: back may
      // differ slightly from value.
      ASSERT_EQ(FormatNumber(back, separator), text);
      // Subnormals have fewer significant bits, so the relative bound below does not hold for
      // them.
      if (std::fabs(value) >= Limits::min()) {
        // Half a unit in the 15th digit is largest, relative to the value, just above a power of
        // ten: 0.5e-14 of 1.00000000000000, which is 5e-15.
        ASSERT_LE(std::fabs(back - value), std::fabs(value) * 5e-15L);
      }
    }
  }
}

}  // namespace
}  // namespace orbenza
