/*
 * Merges the settings of one run and prints them with their origins. ChooseRunSettings walks the
 * settings in table order and fills a value and a source under the same index; SettingsLine later
 * reads both back by that index. The two functions share no state beyond the ChosenRunSettings
 * passed between them.
 */
#include "exchange/RunSettingsChoice.h"

namespace orbenza::exchange {
namespace {

std::string FileNameOnly(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool EverySettingGiven(const GivenRunSettings& given) {
  for (const auto& value : given)
    if (!value) return false;
  return true;
}

}  // namespace

std::string MalformedRunSettingsMessage(const RunSettingsLoad& kept) {
  return kept.Path + ": " + kept.Problem;
}

ChosenRunSettings ChooseRunSettings(const GivenRunSettings& given, const RunSettingsLoad& kept,
                                    const std::string& givenSource) {
  // This comes before the merge, so a malformed file stops the run even if just one setting is
  // left open. With every setting given, the file's values are not needed and useKept is false.
  if (kept.Status == RunSettingsStatus::Malformed && !EverySettingGiven(given))
    throw RunSettingsFileError(MalformedRunSettingsMessage(kept));
  const bool useKept = kept.Status == RunSettingsStatus::Loaded;
  const std::string keptName = kept.Path.empty() ? "run_settings" : FileNameOnly(kept.Path);
  ChosenRunSettings chosen;
  for (RunSetting setting : AllRunSettings()) {
    const auto k = static_cast<std::size_t>(setting);
    if (given[k]) {
      const std::string name =
          (givenSource == "option" ? "--" : "") + std::string(RunSettingName(setting));
      ReadRunSetting(setting, *given[k], chosen.Settings, name);
      chosen.Sources[k] = givenSource;
    } else if (useKept) {
      CopyRunSetting(setting, kept.Settings, chosen.Settings);
      chosen.Sources[k] = keptName;
    } else {
      // No value is assigned here: chosen.Settings was default-constructed and still holds the
      // default.
      chosen.Sources[k] = "default";
    }
  }
  return chosen;
}

std::string SettingsLine(const ChosenRunSettings& chosen) {
  std::string line = "settings: ";
  for (RunSetting setting : AllRunSettings()) {
    const auto k = static_cast<std::size_t>(setting);
    if (k > 0) line += ", ";
    line += std::string(RunSettingShownName(setting)) + "=" +
            ShowRunSetting(setting, chosen.Settings) + " (" + chosen.Sources[k] + ")";
  }
  return line;
}

}  // namespace orbenza::exchange
