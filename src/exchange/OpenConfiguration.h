#pragma once
// Loading a configuration for a run, as File > Open does: the one sequence
// every door uses (read, prepare the working copies, choose the settings).

#include <string>

#include "exchange/RunSettingsChoice.h"
#include "state/SimulationState.h"

namespace orbenza::exchange {

// Ready to run: SlotCount 60, TimeCounter 0, particle view, every slot's
// working copies (Next*, Draw*) equal to its values. The table, Dt,
// AnnDistance, AnnEnabled, the record buffer and the file name are kept.
void PrepareRun(SimulationState& state);

// SlotCount 60, the file's record read and copied into the state (its Dt,
// AnnDistance and AnnEnabled become the working values), then PrepareRun;
// CurrentFileName `name`. Throws IoError when the file is missing, unreadable
// or shorter than one record.
void OpenConfiguration(SimulationState& state, const std::string& name);

// Whether a run looks at the settings kept beside its configuration.
enum class KeptRunSettings { Use, Ignore };

// OpenConfiguration, then the settings by ChooseRunSettings from `given` and
// the file's NAME..run (unless ignored). Throws IoError (RunSettingsFileError
// for a malformed settings file) and RunSettingError.
ChosenRunSettings LoadForRun(SimulationState& state, const std::string& name,
                             const GivenRunSettings& given, KeptRunSettings kept,
                             const std::string& givenSource);

}  // namespace orbenza::exchange
