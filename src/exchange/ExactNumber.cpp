/*
 * Converts extended numbers to exact text and back. Writing leaves finite values to to_chars,
 * which picks the shortest text that reads back the same. Reading handles INF and NAN itself,
 * checks the shape of everything else, and only then lets strtold convert it.
 */
#include "exchange/ExactNumber.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace orbenza::exchange {

std::string FormatExact(Extended value) {
  // The sign is taken with signbit because a comparison such as value < 0 is false for every NaN.
  if (std::isnan(value)) return std::signbit(value) ? "-NAN" : "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  char buffer[64];
  // The text is not null-terminated; its length comes from result.ptr. to_chars uses fixed
  // notation only where it is no longer than scientific, so large values do not fill the buffer
  // with zeros.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// `upper` must be in capitals already. Only ASCII letters are folded, whatever the locale.
bool EqualsIgnoringCase(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upper[i]) return false;
  }
  return true;
}

// True when `text` is a decimal number of the accepted shape.
bool IsDecimal(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  // Digits on both sides of the point are counted together, so "5." and ".5" pass and "." does
  // not.
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == text.size();
}

}  // namespace

std::optional<Extended> ParseExact(std::string_view text) {
  std::string_view body = text;
  bool negative = false;
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
    negative = body[0] == '-';
    body.remove_prefix(1);
  }
  if (EqualsIgnoringCase(body, "INF")) {
    Extended inf = std::numeric_limits<Extended>::infinity();
    return negative ? -inf : inf;
  }
  if (EqualsIgnoringCase(body, "NAN")) {
    Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    return std::copysign(nan, negative ? Extended(-1) : Extended(1));
  }
  // Checks the whole text, sign included, so "+-1" fails. It also keeps out forms that strtold
  // would accept, such as leading spaces and hexadecimal "0x1p3".
  if (!IsDecimal(text)) return std::nullopt;
  // The program never changes the C locale, so strtold reads '.' as the
  // separator; it rounds correctly, subnormal results included (which it
  // reports with ERANGE, like a result that overflows).
  std::string copy(text);
  // strtold sets errno on a range error but never clears it, so an old ERANGE would be taken for
  // this call's.
  errno = 0;
  char* end = nullptr;
  Extended value = std::strtold(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  // ERANGE alone does not refuse a text: "1e-5000" becomes zero and is accepted, "1e5000" becomes
  // infinity and is refused.
  if (errno == ERANGE && std::isinf(value)) return std::nullopt;
  return value;
}

}  // namespace orbenza::exchange
