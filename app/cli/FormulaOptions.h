#pragma once
// The options that choose a step's law and controls, shared by every command
// that steps or evaluates a configuration: --formula, --mode, --omit, --cool.

#include <string>

#include "Options.h"
#include "dynamics/StepEngine.h"

namespace orbenza::cli {

// "E", "PE" or "PES" in any case ("pes", "Pe"); anything else is a UsageError naming --formula.
FormulaKind ParseFormula(const std::string& text);
// "gravon" (false) or "taon" (true) in any case; anything else is a UsageError naming --mode.
bool ParseTaonMode(const std::string& text);
// A comma list of the PES groups "1+6", "2" and "3-5": sets their Omit flags.
void ParseOmit(const std::string& text, FormulaSettings& settings);

// The step controls given by --formula, --mode, --omit and --cool; the
// defaults (E, gravon, nothing omitted, no damping) for those absent.
StepSettings ParseStepSettings(const ParsedArgs& args);

}  // namespace orbenza::cli
