#pragma once
// Command-line options of one subcommand: a table of the options it knows, and
// the parsed result. Long options take "--name VALUE" or "--name=VALUE"; short
// ones "-n VALUE" or "-nVALUE"; "--" ends the options.

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "state/Extended.h"

namespace orbenza::cli {

// A command line that does not fit the subcommand; exit code 1 with the usage line.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct OptionDef {
  std::string Long;  // without the leading "--"
  char Short = 0;    // 0: no short form
  bool TakesValue = false;
};

class ParsedArgs {
 public:
  bool Has(const std::string& name) const { return values_.count(name) != 0; }
  // The last value given for the option, if it was given.
  std::optional<std::string> Value(const std::string& name) const;
  // Every value given for the option, in the order given (for repeatable options).
  std::vector<std::string> Values(const std::string& name) const;
  const std::vector<std::string>& Positional() const { return positional_; }

  void Set(const std::string& name, std::string value) { values_[name].push_back(std::move(value)); }
  void AddPositional(std::string value) { positional_.push_back(std::move(value)); }

 private:
  std::map<std::string, std::vector<std::string>> values_;  // never an empty list
  std::vector<std::string> positional_;
};

// Throws UsageError for an unknown option or a missing value. A lone "-" is a
// positional argument.
ParsedArgs ParseOptions(const std::vector<std::string>& args, const std::vector<OptionDef>& defs);

// A whole decimal number in [low, high]; `what` names the option in the message.
std::int64_t ParseCount(const std::string& text, std::int64_t low, std::int64_t high,
                        const std::string& what);
// The interval of --every in steps (1 to 2^31 - 1), 1 without it; throws
// UsageError for another value.
std::int64_t EveryOption(const ParsedArgs& args);
// A number in exact text with '.' (ParseExact, state/NumberText.h); throws
// UsageError naming `what`.
Extended ParseValueOption(const std::string& text, const std::string& what);
// The same for a value that must be finite: "nan", "inf" and a value beyond
// the range throw UsageError "<what> must be a finite number, not '<text>'".
Extended ParseFiniteOption(const std::string& text, const std::string& what);

}  // namespace orbenza::cli
