// Any bytes as a command line (arguments split at zero bytes) for the option
// table of `run`: parsing takes it or throws UsageError, and what it takes
// holds only known options. Counts and picture sizes taken from the values are
// within their bounds and read back from their own text.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "Options.h"
#include "RenderOptions.h"

namespace orbenza {
namespace {

const std::vector<cli::OptionDef>& Table() {
  static const std::vector<cli::OptionDef> defs = [] {
    std::vector<cli::OptionDef> all = cli::RenderOptionDefs();
    all.insert(all.end(), {{"steps", 'n', true}, {"cool", 0, false}, {"output", 'o', true},
                           {"threads", 'j', true}, {"help", 'h', false}});
    return all;
  }();
  return defs;
}

void CheckCount(const std::string& text) {
  constexpr std::int64_t kLow = -5, kHigh = 1000;
  try {
    const std::int64_t value = cli::ParseCount(text, kLow, kHigh, "--n");
    FUZZ_CHECK(value >= kLow && value <= kHigh, text);
    // The text is the number, perhaps with leading zeros: nothing more.
    std::string digits = text;
    const bool negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.erase(0, 1);
    const std::size_t first = digits.find_first_not_of('0');
    const std::string plain =
        (value < 0 ? "-" : "") + (first == std::string::npos ? "0" : digits.substr(first));
    FUZZ_CHECK(std::to_string(value) == plain, text);
  } catch (const cli::UsageError& error) {
    const std::string message = error.what();
    FUZZ_CHECK(message.rfind("--n must be a whole number from -5 to 1000", 0) == 0, message);
  }
}

}  // namespace
}  // namespace orbenza

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbenza;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  for (std::size_t at = 0; at <= bytes.size();) {
    const std::size_t end = std::min(bytes.find('\0', at), bytes.size());
    args.push_back(bytes.substr(at, end - at));
    at = end + 1;
  }
  for (const std::string& arg : args) CheckCount(arg);

  cli::ParsedArgs parsed;
  try {
    parsed = cli::ParseOptions(args, Table());
  } catch (const cli::UsageError&) {
    return 0;
  }
  std::size_t values = 0;
  for (const cli::OptionDef& def : Table()) values += parsed.Values(def.Long).size();
  FUZZ_CHECK(values + parsed.Positional().size() <= args.size(), "no argument counts twice");
  try {
    const cli::RenderOptions options = cli::ParseRenderOptions(parsed);
    FUZZ_CHECK(options.Width >= 1 && options.Width <= cli::kMaxPictureSide, "width in bounds");
    FUZZ_CHECK(options.Height >= 1 && options.Height <= cli::kMaxPictureSide, "height in bounds");
    if (auto size = parsed.Value("size")) {
      const std::string shown =
          std::to_string(options.Width) + "x" + std::to_string(options.Height);
      cli::ParsedArgs again;
      again.Set("size", shown);
      const cli::RenderOptions back = cli::ParseRenderOptions(again);
      FUZZ_CHECK(back.Width == options.Width && back.Height == options.Height, shown);
    }
  } catch (const cli::UsageError&) {
  }
  return 0;
}
