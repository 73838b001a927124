#pragma once
// The one text form of a run's settings (StepSettings: the formula, the mode,
// the three PES group switches and Cool), shared by the command line's
// options, the Python module's arguments, the sweep file's keys and the
// settings line. Input is read in any letter case; output has one spelling:
//
//   formula  E | PE | PES
//   mode     gravon | taon            (the file's Gravoscope | Taoscope are read too)
//   omit     a comma list of the PES groups switched off, in the order 1+6, 2, 3-5;
//            "" for none
//   cool     on | off                 (true | false are read too)
//   integrator euler | leapfrog | yoshida4
//
// Every setting is a row of one table (RunSettingsText.cpp); a new setting is
// a new row there, with its key in the settings file beside it.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "dynamics/StepSettings.h"

namespace orbenza::exchange {

// A value that is not one of a setting's values. The message is
// "NAME must be CHOICES, not 'TEXT'", NAME as the caller names the setting
// ("--formula" on the command line, "formula" in Python and in a sweep file).
class RunSettingError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The settings by their index in the table, in the order of the settings line.
enum class RunSetting { Formula, Mode, Omit, Cool, Integrator };
inline constexpr std::size_t kRunSettingCount = 5;

// "formula", "mode", "omit", "cool", "integrator": the option, the argument,
// the sweep key.
std::string_view RunSettingName(RunSetting setting);
// The setting of that name (exact, lower case), if any.
std::optional<RunSetting> FindRunSetting(std::string_view name);

// Reads `text` as `setting` into `settings` (the other settings are left
// alone). Throws RunSettingError naming the setting as `shownName`.
void ReadRunSetting(RunSetting setting, std::string_view text, StepSettings& settings,
                    std::string_view shownName);
// The one spelling of `setting`'s value: "PES", "taon", "1+6,2", "on".
std::string WriteRunSetting(RunSetting setting, const StepSettings& settings);
// `setting`'s value copied from `from` into `to`.
void CopyRunSetting(RunSetting setting, const StepSettings& from, StepSettings& to);

// How the settings line names `setting` and its value: "formula" "PES",
// "mode" "taon", "groups" "all" (the groups in use: "all", "none" or a list
// such as "1+6,3-5"), "cool" "off".
std::string_view RunSettingShownName(RunSetting setting);
std::string ShowRunSetting(RunSetting setting, const StepSettings& settings);

// The values given for a run, setting by setting; nothing for those not given.
using GivenRunSettings = std::array<std::optional<std::string>, kRunSettingCount>;

// A key of the settings file (NAME..run) and its values there: Formula (E, PE,
// PES), Mode (Taoscope, Gravoscope), Omit16, Omit2, Omit35 and Cool (true,
// false), each required; Integrator (euler, leapfrog, yoshida4) is optional:
// written only when it is not euler, so a file of the default settings keeps
// its bytes, and euler when it is absent.
struct RunSettingsFileKey {
  std::string_view Key;
  std::string_view Choices;                                     // "true or false", for the error
  bool (*Read)(std::string_view text, StepSettings& settings);  // false: not a value
  std::string (*Write)(const StepSettings& settings);           // "": the line is left out
  bool Optional = false;                                        // may be missing
};
// The file's keys for `setting`, in the file's order.
std::span<const RunSettingsFileKey> RunSettingFileKeys(RunSetting setting);

// Every setting in table order: for (RunSetting s : AllRunSettings()).
constexpr std::array<RunSetting, kRunSettingCount> AllRunSettings() {
  return {RunSetting::Formula, RunSetting::Mode, RunSetting::Omit, RunSetting::Cool,
          RunSetting::Integrator};
}

}  // namespace orbenza::exchange
