/*
 * Reads a command line in one pass from left to right and converts option texts to numbers on
 * request. ParseOptions looks each option up in the subcommand's table and stores its value under
 * the long name, whichever form was typed, so callers ask by long name alone. The number parsers
 * run later, on texts taken from ParsedArgs, and report bad input as a UsageError naming the
 * option.
 */
#include "Options.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "state/NumberText.h"

namespace orbenza::cli {

std::optional<std::string> ParsedArgs::Value(const std::string& name) const {
  auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  // back() needs a list that is not empty; Set guarantees it, since it creates an entry by
  // appending to it. With "--to 1 --to 2" the answer is "2".
  return it->second.back();
}

std::vector<std::string> ParsedArgs::Values(const std::string& name) const {
  auto it = values_.find(name);
  if (it == values_.end()) return {};
  return it->second;
}

namespace {

const OptionDef* FindLong(const std::vector<OptionDef>& defs, const std::string& name) {
  for (const auto& def : defs)
    if (def.Long == name) return &def;
  return nullptr;
}

const OptionDef* FindShort(const std::vector<OptionDef>& defs, char name) {
  for (const auto& def : defs)
    if (def.Short != 0 && def.Short == name) return &def;
  return nullptr;
}

}  // namespace

ParsedArgs ParseOptions(const std::vector<std::string>& args,
                        const std::vector<OptionDef>& defs) {
  ParsedArgs parsed;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An argument such as "-5" counts as an option here, so a negative number can stand alone as a
    // positional argument only after "--".
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      parsed.AddPositional(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const OptionDef* def = nullptr;
    std::optional<std::string> attached;
    std::string shown;
    if (arg[1] == '-') {
      std::string name = arg.substr(2);
      // The first '=' splits: "--output=a=b.csv" gives the name "output" and the value "a=b.csv".
      // "--output=" attaches an empty value, which still counts as given.
      if (auto eq = name.find('='); eq != std::string::npos) {
        attached = name.substr(eq + 1);
        name.resize(eq);
      }
      def = FindLong(defs, name);
      shown = "--" + name;
    } else {
      def = FindShort(defs, arg[1]);
      // Everything after the letter is the value, so "-ofile.csv" gives "file.csv". Short flags
      // cannot be bundled: in "-xy" the "y" is a value for "x", an error if "x" takes none.
      if (arg.size() > 2) attached = arg.substr(2);
      shown = arg.substr(0, 2);
    }
    if (def == nullptr) throw UsageError("unknown option '" + shown + "'");
    if (!def->TakesValue) {
      if (attached) throw UsageError("option '" + shown + "' takes no value");
      // The empty text is a marker that makes Has() true for a flag.
      parsed.Set(def->Long, "");
      continue;
    }
    if (!attached) {
      if (i + 1 >= args.size()) throw UsageError("option '" + shown + "' needs a value");
      // The next argument is taken whatever it looks like, so "--A -5" gives "-5"; the increment
      // keeps the loop from reading it again as an option.
      attached = args[++i];
    }
    parsed.Set(def->Long, *attached);
  }
  return parsed;
}

std::int64_t ParseCount(const std::string& text, std::int64_t low, std::int64_t high,
                        const std::string& what) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character that does not fit, so "12x" is caught by ptr != end. A
  // number too large for 64 bits sets ec, and a leading '+' or blank is refused as well.
  if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high)
    throw UsageError(what + " must be a whole number from " + std::to_string(low) + " to " +
                     std::to_string(high) + ", not '" + text + "'");
  return value;
}

std::int64_t EveryOption(const ParsedArgs& args) {
  const auto v = args.Value("every");
  return v ? ParseCount(*v, 1, std::numeric_limits<std::int32_t>::max(), "--every") : 1;
}

Extended ParseValueOption(const std::string& text, const std::string& what) {
  if (auto value = ParseExact(text, '.')) return *value;
  throw UsageError(what + ": '" + text + "' is not a valid floating point value");
}

Extended ParseFiniteOption(const std::string& text, const std::string& what) {
  const Extended value = ParseValueOption(text, what);
  if (!std::isfinite(value))
    throw UsageError(what + " must be a finite number, not '" + text + "'");
  return value;
}

}  // namespace orbenza::cli
