#pragma once
// A state with the view defaults of a freshly started program, centred in a
// drawing area of the given size.

#include "state/SimulationState.h"

namespace orbenza::testing {

SimulationState StartedState(int areaWidth = 400, int areaHeight = 300);

}  // namespace orbenza::testing
