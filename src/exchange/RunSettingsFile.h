#pragma once
// The run settings kept beside a configuration: the formula, the mode, the
// three PES group switches, Cool and the integration scheme, which the configuration file itself does
// not hold. A small INI text file named like the commentary file with "run" in
// place of "txt" ("ring.orbz" has "ring..run"):
//
//   ; Orbenza run settings
//   [Run]
//   Formula=PES          E, PE or PES
//   Mode=Taoscope        Taoscope or Gravoscope (taon and gravon are read too)
//   Omit16=false         "(1+6)'" ticked: the group is left out
//   Omit2=false          "(2)'" ticked
//   Omit35=false         "(3-:-5)'" ticked
//   Cool=false           "Cool" ticked
//   Integrator=leapfrog  leapfrog or yoshida4; only when the scheme is not euler
//
// Reading is lenient about case, blanks, CR LF line ends, a UTF-8 byte order
// mark, comment lines (";" or "#"), other sections and unknown keys; every one
// of the six keys above Integrator must be given once in [Run] with a valid
// value, and Integrator at most once (euler when absent), otherwise the file is
// malformed and none of it is used. The keys and their values are those
// of the run settings' table (RunSettingsText.h).

#include <optional>
#include <string>
#include <string_view>

#include "dynamics/StepSettings.h"

namespace orbenza::exchange {

// Larger files are malformed: the format needs a few hundred bytes.
inline constexpr std::size_t kRunSettingsMaxBytes = 4096;

// "ring.orbz" -> "ring..run", by the commentary file's rule.
std::string RunSettingsFileName(const std::string& configurationName);

// The file's text, in the layout above, lines ended by LF.
std::string FormatRunSettings(const StepSettings& settings);

struct RunSettingsParse {
  std::optional<StepSettings> Settings;  // nothing when malformed
  std::string Problem;  // why, with the line: "line 3: Formula must be E, PE or PES, not 'Q'"
};
RunSettingsParse ParseRunSettings(std::string_view text);

// Writes the settings beside `configurationName`, replacing the file atomically.
// Throws IoError naming the settings file.
void WriteRunSettings(const std::string& configurationName, const StepSettings& settings);

enum class RunSettingsStatus { Absent, Loaded, Malformed };
struct RunSettingsLoad {
  RunSettingsStatus Status = RunSettingsStatus::Absent;
  StepSettings Settings;  // meaningful when Loaded
  std::string Path;       // the settings file's name
  std::string Problem;    // when Malformed: what is wrong, or the read error's text
};
// Reads the settings beside `configurationName`. A file that cannot be opened
// (missing, or a folder) is Absent; one that may not be opened, cannot be read
// or does not parse is Malformed. Never throws for the file's sake.
RunSettingsLoad LoadRunSettings(const std::string& configurationName);

}  // namespace orbenza::exchange
