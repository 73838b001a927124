// Any bytes as number text, read with both decimal separators. What is read
// must format to text that reads back to the same 15 digits; what is refused
// must be refused with the conversion message quoting the text. The first ten
// bytes, taken as an extended value from a file, must format and read back too.

#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "state/ConfigRecord.h"
#include "state/Errors.h"
#include "state/ExtendedCodec.h"
#include "state/NumberText.h"

namespace orbenza {
namespace {

// The message must quote the text; what() ends at a zero byte of the text.
bool Quotes(const ConversionError& e, const std::string& text, const char* rest) {
  const std::string expected = "'" + text + "' " + rest;
  return std::string(e.what()) == expected.c_str();
}

// A shown value must read back to itself: formatting again gives the same text.
void CheckReadsBack(Extended value, char separator) {
  const std::string shown = FormatNumber(value, separator);
  if (!std::isfinite(value)) {
    FUZZ_CHECK(shown == "NAN" || shown == "INF" || shown == "-INF", shown);
    return;
  }
  Extended again = 0;
  try {
    again = ParseNumber(shown, separator);
  } catch (const ConversionError& e) {
    fuzz::Failed("formatted text reads back", shown + " -> " + e.what());
  }
  FUZZ_CHECK(FormatNumber(again, separator) == shown,
             shown + " -> " + FormatNumber(again, separator));
}

void CheckText(const std::string& text, char separator) {
  Extended value = 0;
  try {
    value = ParseNumber(text, separator);
  } catch (const ConversionError& e) {
    FUZZ_CHECK(Quotes(e, text, "is not a valid floating point value"), e.what());
    return;
  }
  FUZZ_CHECK(std::isfinite(value), text);
  CheckReadsBack(value, separator);
}

void CheckInteger(const std::string& text) {
  std::int32_t value = 0;
  try {
    value = ParseInteger(text);
  } catch (const ConversionError& e) {
    FUZZ_CHECK(Quotes(e, text, "is not a valid integer value"), e.what());
    return;
  }
  FUZZ_CHECK(ParseInteger(std::to_string(value)) == value, text);
}

}  // namespace
}  // namespace orbenza

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbenza;
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (char separator : {'.', ','}) {
    CheckText(text, separator);
    if (size >= kExtendedSize) CheckReadsBack(DecodeExtended(data), separator);
  }
  CheckInteger(text);
  return 0;
}
