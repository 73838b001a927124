#pragma once
// Which settings a run uses, setting by setting: the value given explicitly
// (an option, an argument, a sweep key) first; then the settings kept beside
// the configuration (NAME..run); then the window's start-up state (E, gravon,
// every group in use, Cool off: StepSettings{}). Every door takes its settings
// from here, and says where each came from.

#include <array>
#include <string>

#include "exchange/RunSettingsFile.h"
#include "exchange/RunSettingsText.h"
#include "state/Errors.h"

namespace orbenza::exchange {

// A settings file beside the configuration that cannot be used: the message
// names the file and the line ("/x/k..run: line 3: Formula must be ..."). An
// IoError, so that the command line ends with the exit code of a bad file.
class RunSettingsFileError : public IoError {
 public:
  using IoError::IoError;
};

struct ChosenRunSettings {
  StepSettings Settings;
  // Per setting (RunSetting order): the given source (e.g. "option"), the
  // settings file's name without its folder ("k..run"), or "default".
  std::array<std::string, kRunSettingCount> Sources;
};

// The rule above. `given` values are read by the one text form, named as
// `givenSource` says with "--" before the name when it is "option"; a value
// that is not valid throws RunSettingError. `kept` is the settings file as
// loaded (Absent when there is none or it is ignored). A Malformed file throws
// RunSettingsFileError unless every setting is given.
ChosenRunSettings ChooseRunSettings(const GivenRunSettings& given, const RunSettingsLoad& kept,
                                    const std::string& givenSource);

// "settings: formula=PES (k..run), mode=taon (option), groups=all (default), cool=off (k..run)"
std::string SettingsLine(const ChosenRunSettings& chosen);

// The message of a malformed settings file: "PATH: PROBLEM".
std::string MalformedRunSettingsMessage(const RunSettingsLoad& kept);

}  // namespace orbenza::exchange
