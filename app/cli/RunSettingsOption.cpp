/*
 * Merges the settings file kept beside a configuration into the settings parsed from the options.
 * The file's values form the base, the options given explicitly are laid over them, and the result
 * replaces the caller's settings in one assignment. The early returns leave those settings
 * untouched, and the note describes the merged result.
 */
#include "RunSettingsOption.h"

#include "dynamics/RunSettingsMapping.h"
#include "state/RunSettingsFile.h"

namespace orbenza::cli {
namespace {

// "formula PES, mode taon, omit 2,3-5, cool": what the run takes from the file.
std::string Described(const StepSettings& s) {
  const char* formula = s.Formula.Formula == FormulaKind::E    ? "E"
                        : s.Formula.Formula == FormulaKind::PE ? "PE"
                                                               : "PES";
  std::string text = std::string("formula ") + formula + ", mode " +
                     (s.Formula.TaonMode ? "taon" : "gravon");
  std::string omit;
  for (const auto& [on, group] : {std::pair{s.Formula.Omit16, "1+6"}, std::pair{s.Formula.Omit2, "2"},
                                  std::pair{s.Formula.Omit35, "3-5"}}) {
    // The comma goes in only after a first group, so Omit2 and Omit35 together give "2,3-5".
    if (on) omit += (omit.empty() ? "" : ",") + std::string(group);
  }
  if (!omit.empty()) text += ", omit " + omit;
  if (s.Cool) text += ", cool";
  return text;
}

}  // namespace

void ApplyRunSettingsFile(const ParsedArgs& args, const std::string& input,
                          StepSettings& settings, std::ostream& notes) {
  if (args.Has("formula") || args.Has("mode") || args.Has(kIgnoreRunSettings)) return;
  const RunSettingsLoad load = LoadRunSettings(input);
  if (load.Status == RunSettingsStatus::Absent) return;
  if (load.Status == RunSettingsStatus::Malformed) {
    notes << "orbenza-cli: " << load.Path << " not used: " << load.Problem << std::endl;
    return;
  }
  StepSettings fromFile = ToStepSettings(load.Settings);
  // --omit replaces the file's groups as a whole: a group the file omits is switched back on
  // unless the option names it too.
  if (args.Has("omit")) {
    fromFile.Formula.Omit16 = settings.Formula.Omit16;
    fromFile.Formula.Omit2 = settings.Formula.Omit2;
    fromFile.Formula.Omit35 = settings.Formula.Omit35;
  }
  // Either source can switch damping on, and neither can switch off what the other asked for.
  fromFile.Cool = fromFile.Cool || settings.Cool;
  settings = fromFile;
  notes << "orbenza-cli: run settings from " << load.Path << ": " << Described(settings)
        << std::endl;
}

}  // namespace orbenza::cli
