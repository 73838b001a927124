#pragma once
// The run settings kept beside a configuration (NAME..run, written by the
// window) for a batch run: used when neither --formula nor --mode is given and
// --ignore-run-settings is not, and said on standard error. The file then gives
// the formula, the mode and the PES groups (unless --omit is given) and Cool
// (--cool still switches it on). A malformed file is said and left unused; it
// never stops the run.

#include <ostream>
#include <string>

#include "Options.h"
#include "dynamics/StepEngine.h"

namespace orbenza::cli {

inline constexpr const char* kIgnoreRunSettings = "ignore-run-settings";

// `settings` as parsed from the options; changed when the file is used.
void ApplyRunSettingsFile(const ParsedArgs& args, const std::string& input,
                          StepSettings& settings, std::ostream& notes);

}  // namespace orbenza::cli
