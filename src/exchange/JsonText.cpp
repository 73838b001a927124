/*
 * Appends a text to a string as a JSON literal, byte by byte.
 */
#include "exchange/JsonText.h"

#include <cstdio>

namespace orbenza::exchange {

void AppendJsonString(std::string& out, const std::string& text) {
  out += '"';
  for (char c : text) {
    // Without the cast, UTF-8 bytes would be negative where char is signed and be escaped as
    // control characters.
    if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
      continue;
    }
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

}  // namespace orbenza::exchange
