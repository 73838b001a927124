#include "state/NumberText.h"

#include <locale.h>
#include <stdlib.h>

#include <cerrno>
#include <charconv>
#include <cmath>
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
// to 15 significant digits (to_chars writes as printf's "%.14Le" in the C locale).
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal RoundTo15Digits(Extended magnitude) {
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                     std::chars_format::scientific, kSignificantDigits - 1);
  Decimal d;
  const char* p = buffer;
  for (; p != written.ptr && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
  }
  if (p != written.ptr) std::from_chars(p + (p[1] == '+' ? 2 : 1), written.ptr, d.exponent);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// The text of to_chars (which writes '.'), with `separator`.
std::string WithSeparator(const char* first, const char* last, char separator) {
  std::string text(first, last);
  if (separator != '.') {
    for (char& c : text) {
      if (c == '.') c = separator;
    }
  }
  return text;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool EqualsIgnoringCase(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upper[i]) return false;
  }
  return true;
}

enum class Blanks { Refused, Allowed };

// The one reader: the decimal number of the shape ParseNumber and ParseExact
// share, with blanks around where `blanks` allows them; nothing for any other
// text and for a finite value beyond the extended range.
std::optional<Extended> ReadDecimal(std::string_view text, char separator, Blanks blanks) {
  const std::size_t size = text.size();
  std::size_t i = 0;
  if (blanks == Blanks::Allowed) {
    while (i < size && IsBlank(text[i])) ++i;
  }
  std::string plain;  // the number with '.' as separator, for strtold_l
  if (i < size && (text[i] == '+' || text[i] == '-')) plain += text[i++];
  int mantissaDigits = 0;
  while (i < size && IsDigit(text[i])) plain += text[i++], ++mantissaDigits;
  if (i < size && text[i] == separator) {
    plain += '.';
    ++i;
    while (i < size && IsDigit(text[i])) plain += text[i++], ++mantissaDigits;
  }
  if (mantissaDigits == 0) return std::nullopt;
  if (i < size && (text[i] == 'E' || text[i] == 'e')) {
    plain += 'e';
    ++i;
    if (i < size && (text[i] == '+' || text[i] == '-')) plain += text[i++];
    int exponentDigits = 0;
    while (i < size && IsDigit(text[i])) plain += text[i++], ++exponentDigits;
    if (exponentDigits == 0) return std::nullopt;
  }
  if (blanks == Blanks::Allowed) {
    while (i < size && IsBlank(text[i])) ++i;
  }
  if (i != size) return std::nullopt;

  // strtold_l in the C locale rounds correctly, subnormal results included
  // (which it reports with ERANGE, like a result that overflows).
  errno = 0;
  char* end = nullptr;
  const Extended value = strtold_l(plain.c_str(), &end, CLocale());
  if (end != plain.c_str() + plain.size()) return std::nullopt;
  // Overflow fails; underflow quietly gives the subnormal or zero.
  if (errno == ERANGE && std::isinf(value)) return std::nullopt;
  return value;
}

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

std::string FormatExact(Extended value, char separator) {
  if (std::isnan(value)) return std::signbit(value) ? "-NAN" : "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return WithSeparator(buffer, written.ptr, separator);
}

std::string FormatFixed(double value, int decimals, char separator) {
  char buffer[400];  // the largest double has 309 digits before the point
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value,
                                     std::chars_format::fixed, decimals);
  return WithSeparator(buffer, written.ptr, separator);
}

std::string FormatSignificant(Extended value, int digits, char separator) {
  char buffer[128];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value,
                                     std::chars_format::general, digits);
  return WithSeparator(buffer, written.ptr, separator);
}

Extended ParseNumber(const std::string& text, char separator) {
  if (auto value = ReadDecimal(text, separator, Blanks::Allowed)) return *value;
  NotAFloat(text);
}

std::optional<Extended> ParseExact(std::string_view text, char separator) {
  std::string_view body = text;
  bool negative = false;
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
    negative = body[0] == '-';
    body.remove_prefix(1);
  }
  if (EqualsIgnoringCase(body, "INF")) {
    const Extended inf = std::numeric_limits<Extended>::infinity();
    return negative ? -inf : inf;
  }
  if (EqualsIgnoringCase(body, "NAN")) {
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    return std::copysign(nan, negative ? Extended(-1) : Extended(1));
  }
  return ReadDecimal(text, separator, Blanks::Refused);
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
