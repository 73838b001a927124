#pragma once
// Loading a configuration file into a fresh state, as File > Open does.

#include <string>

#include "state/SimulationState.h"

namespace orbenza::exchange {

// SlotCount 60, the file's record read and copied into the state (its Dt,
// AnnDistance and AnnEnabled become the working values), TimeCounter 0,
// CurrentFileName `name`. Throws IoError when the file is missing, unreadable
// or shorter than one record.
void OpenConfiguration(SimulationState& state, const std::string& name);

}  // namespace orbenza::exchange
