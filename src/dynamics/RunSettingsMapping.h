#pragma once
// The run settings file's values as the step reads them, and back.

#include "dynamics/StepSettings.h"
#include "state/RunSettingsFile.h"

namespace orbenza {

StepSettings ToStepSettings(const RunSettings& settings);
RunSettings ToRunSettings(const StepSettings& settings);

}  // namespace orbenza
