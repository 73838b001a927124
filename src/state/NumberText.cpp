#include "state/NumberText.h"

#include <locale.h>
#include <stdlib.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>

#include "state/Errors.h"

namespace orbenza {
namespace {

constexpr int kSignificantDigits = 15;

// The "C" locale, so that reading never depends on the process locale.
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// Decimal digits d1..d15 and the exponent x of |value| = d1.d2...d15 x 10^x, rounded
// to 15 significant digits. The digits are taken from printf's output by their
// character class, so whatever decimal point the process locale gives is skipped.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal RoundTo15Digits(Extended magnitude) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*Le", kSignificantDigits - 1, magnitude);
  Decimal d;
  const char* p = buffer;
  for (; *p != '\0' && *p != 'e' && *p != 'E'; ++p) {
    if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
  }
  if (*p != '\0') d.exponent = std::atoi(p + 1);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void NotAFloat(const std::string& text) {
  throw ConversionError("'" + text + "' is not a valid floating point value");
}

[[noreturn]] void NotAnInteger(const std::string& text) {
  throw ConversionError("'" + text + "' is not a valid integer value");
}

}  // namespace

std::string FormatNumber(Extended value, char separator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";

  const Decimal d = RoundTo15Digits(std::fabs(value));
  const int n = static_cast<int>(d.digits.size());
  const int e = d.exponent + 1;  // |value| = 0.d1d2... x 10^e
  std::string text = value < 0 ? "-" : "";
  if (e >= -3 && e <= kSignificantDigits) {
    if (e <= 0) {
      text += '0';
      text += separator;
      text.append(static_cast<std::size_t>(-e), '0');
      text += d.digits;
    } else if (e >= n) {
      text += d.digits;
      text.append(static_cast<std::size_t>(e - n), '0');
    } else {
      text.append(d.digits, 0, static_cast<std::size_t>(e));
      text += separator;
      text.append(d.digits, static_cast<std::size_t>(e));
    }
  } else {
    text += d.digits[0];
    if (n > 1) {
      text += separator;
      text.append(d.digits, 1);
    }
    text += 'E';
    text += std::to_string(d.exponent);
  }
  return text;
}

Extended ParseNumber(const std::string& text, char separator) {
  // blanks, sign, digits with at most one separator (at least one digit),
  // exponent E/e with optional sign and digits, blanks.
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size && IsBlank(text[i])) ++i;
  std::string plain;  // the number with '.' as separator, for strtold_l
  if (i < size && (text[i] == '+' || text[i] == '-')) plain += text[i++];
  int mantissaDigits = 0;
  while (i < size && IsDigit(text[i])) plain += text[i++], ++mantissaDigits;
  if (i < size && text[i] == separator) {
    plain += '.';
    ++i;
    while (i < size && IsDigit(text[i])) plain += text[i++], ++mantissaDigits;
  }
  if (mantissaDigits == 0) NotAFloat(text);
  if (i < size && (text[i] == 'E' || text[i] == 'e')) {
    plain += 'e';
    ++i;
    if (i < size && (text[i] == '+' || text[i] == '-')) plain += text[i++];
    int exponentDigits = 0;
    while (i < size && IsDigit(text[i])) plain += text[i++], ++exponentDigits;
    if (exponentDigits == 0) NotAFloat(text);
  }
  while (i < size && IsBlank(text[i])) ++i;
  if (i != size) NotAFloat(text);

  errno = 0;
  char* end = nullptr;
  const Extended value = strtold_l(plain.c_str(), &end, CLocale());
  if (end != plain.c_str() + plain.size()) NotAFloat(text);
  // Overflow fails; underflow quietly gives the subnormal or zero.
  if (errno == ERANGE && std::isinf(value)) NotAFloat(text);
  return value;
}

std::int32_t ParseInteger(const std::string& text) {
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < size && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t magnitude = 0;
  int digits = 0;
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  while (i < size && IsDigit(text[i])) {
    magnitude = magnitude * 10 + (text[i++] - '0');
    ++digits;
    if (magnitude > kLimit) NotAnInteger(text);
  }
  while (i < size && IsBlank(text[i])) ++i;
  if (digits == 0 || i != size) NotAnInteger(text);
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max()) NotAnInteger(text);
  return static_cast<std::int32_t>(value);
}

}  // namespace orbenza
