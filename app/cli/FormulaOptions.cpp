/*
 * Turns the text of the law options into FormulaSettings and StepSettings values. Formula and mode
 * names are matched after ASCII lower-casing, while the omit groups are compared as typed. Text
 * that matches nothing ends in a UsageError quoting what was typed.
 */
#include "FormulaOptions.h"

namespace orbenza::cli {
namespace {

// The text with its ASCII letters in lower case: names match in any case.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

FormulaKind ParseFormula(const std::string& text) {
  const std::string name = Lower(text);
  if (name == "e") return FormulaKind::E;
  if (name == "pe") return FormulaKind::PE;
  if (name == "pes") return FormulaKind::PES;
  throw UsageError("--formula must be E, PE or PES, not '" + text + "'");
}

bool ParseTaonMode(const std::string& text) {
  const std::string name = Lower(text);
  if (name == "gravon") return false;
  if (name == "taon") return true;
  throw UsageError("--mode must be gravon or taon, not '" + text + "'");
}

void ParseOmit(const std::string& text, FormulaSettings& settings) {
  std::size_t start = 0;
  for (;;) {
    auto comma = text.find(',', start);
    // With no comma left, comma - start is far larger than the text and substr stops at its end.
    // "1+6,2" gives "1+6" (start 0, comma 3), then "2" (start 4). An empty text or a trailing
    // comma leaves an empty group, which is refused below.
    std::string group = text.substr(start, comma - start);
    if (group == "1+6") {
      settings.Omit16 = true;
    } else if (group == "2") {
      settings.Omit2 = true;
    } else if (group == "3-5") {
      settings.Omit35 = true;
    } else {
      throw UsageError("--omit takes a comma list of 1+6, 2 and 3-5, not '" + text + "'");
    }
    if (comma == std::string::npos) return;
    start = comma + 1;
  }
}

// Overwrites the defaults of StepSettings only for options that were given.
StepSettings ParseStepSettings(const ParsedArgs& args) {
  StepSettings settings;
  if (auto v = args.Value("formula")) settings.Formula.Formula = ParseFormula(*v);
  if (auto v = args.Value("mode")) settings.Formula.TaonMode = ParseTaonMode(*v);
  if (auto v = args.Value("omit")) ParseOmit(*v, settings.Formula);
  settings.Cool = args.Has("cool");
  return settings;
}

}  // namespace orbenza::cli
