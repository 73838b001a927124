#pragma once
// The options that choose a step's law and controls, shared by every command
// that steps or evaluates a configuration: --formula, --mode, --omit, --cool
// and --no-cool, read by the run settings' one text form (RunSettingsText.h).

#include <ostream>
#include <string>
#include <vector>

#include "Options.h"
#include "exchange/OpenConfiguration.h"

namespace orbenza::cli {

inline constexpr const char* kIgnoreRunSettings = "ignore-run-settings";

// The option table's rows: -f/--formula, -m/--mode, --omit, --cool, --no-cool.
std::vector<OptionDef> RunSettingOptions();

// The values given by those options; nothing for those absent. --cool gives
// "on", --no-cool "off" (both: a UsageError). A value that is not valid is a
// UsageError naming the option ("--formula must be E, PE or PES, not 'Q'").
exchange::GivenRunSettings GivenRunSettingsOf(const ParsedArgs& args);

// Loads `input` for a run under the settings rule: the options given, then
// the NAME..run beside it (unless --ignore-run-settings), then the defaults;
// writes the settings line to `notes`. Throws IoError (a malformed settings
// file: RunSettingsFileError, naming the file and the line) and UsageError.
StepSettings LoadForRunWithOptions(SimulationState& state, const std::string& input,
                                   const ParsedArgs& args, std::ostream& notes);

// One setting from the options for commands that take it alone (law).
FormulaKind ParseFormula(const std::string& text);
bool ParseTaonMode(const std::string& text);
void ParseOmit(const std::string& text, FormulaSettings& settings);

}  // namespace orbenza::cli
