// Number text under a comma-decimal process locale: every writer gives the bytes
// it gives under the C locale, and the reader reads the same values, with '.'
// and with ','. The fixed and significant-digit writers give printf's bytes in
// the C locale, which the batch program's timings and trajectories were written with.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "support/CommaLocale.h"
#include "state/NumberText.h"

namespace orbenza {
namespace {

using Limits = std::numeric_limits<Extended>;

const Extended kValues[] = {0.001L, -2.5L, 1.0L / 3, 1234567.5L, 1e-5L, 1.5e20L, 0, -0.0L,
                            Limits::max(), Limits::denorm_min(), Limits::min(),
                            123456789012345678.0L};

// Everything the writers make of `value`, with both separators.
std::vector<std::string> Written(Extended value) {
  std::vector<std::string> texts;
  for (const char separator : {'.', ','}) {
    texts.push_back(FormatNumber(value, separator));
    texts.push_back(FormatExact(value, separator));
    texts.push_back(FormatSignificant(value, 21, separator));
    if (std::fabs(value) < 1e30L)
      texts.push_back(FormatFixed(static_cast<double>(value), 6, separator));
  }
  return texts;
}

// What the reader makes of each written text (bit patterns compared as values;
// -0 and 0 told apart by the sign).
std::vector<std::string> ReadBack(const std::vector<std::string>& texts) {
  std::vector<std::string> values;
  for (std::size_t k = 0; k < texts.size(); ++k) {
    const char separator = k < texts.size() / 2 ? '.' : ',';
    const auto exact = ParseExact(texts[k], separator);
    values.push_back(exact ? FormatExact(*exact, '.') : "refused");
    try {
      values.push_back(FormatExact(ParseNumber(texts[k], separator), '.'));
    } catch (const std::exception&) {
      values.push_back("refused");
    }
  }
  return values;
}

TEST(NumberTextLocale, ACommaLocaleChangesNoTextAndNoValue) {
  std::vector<std::vector<std::string>> written, read;
  for (const Extended value : kValues) {
    written.push_back(Written(value));
    read.push_back(ReadBack(written.back()));
  }
  const testing::CommaLocale comma;
  if (!comma.Available()) GTEST_SKIP() << testing::kNoCommaLocale;
  for (std::size_t k = 0; k < std::size(kValues); ++k) {
    SCOPED_TRACE(written[k][1]);
    EXPECT_EQ(Written(kValues[k]), written[k]);
    EXPECT_EQ(ReadBack(written[k]), read[k]);
  }
  EXPECT_EQ(ParseExact("0.001", '.'), 0.001L);
  EXPECT_EQ(ParseExact("0,001", ','), 0.001L);
  EXPECT_FALSE(ParseExact("0,001", '.'));
  EXPECT_EQ(ParseNumber(" 1,5E3 ", ','), 1500);
}

TEST(NumberText, FixedAndSignificantTextsAreThoseOfPrintfInTheCLocale) {
  for (const Extended value : kValues) {
    char expected[512];
    std::snprintf(expected, sizeof expected, "%.21Lg", value);
    EXPECT_EQ(FormatSignificant(value, 21, '.'), expected);
    const double seconds = static_cast<double>(value);
    if (std::fabs(seconds) > 1e300) continue;
    for (const int decimals : {0, 3, 6}) {
      std::snprintf(expected, sizeof expected, "%.*f", decimals, seconds);
      EXPECT_EQ(FormatFixed(seconds, decimals, '.'), expected);
    }
  }
  EXPECT_EQ(FormatFixed(0.25, 3, ','), "0,250");
  EXPECT_EQ(FormatSignificant(0.001L, 21, ','), "0,000999999999999999999958");
  EXPECT_EQ(FormatExact(-0.00015L, ','), "-0,00015");
  EXPECT_EQ(FormatExact(1.5e20L, ','), "1,5e+20");
}

}  // namespace
}  // namespace orbenza
