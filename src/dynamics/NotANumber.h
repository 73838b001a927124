#pragma once
// Values that became not-a-number without a floating-point fault: a quiet NaN
// (one read from a file, say) spreads through the arithmetic of a step without
// raising a status flag, so a run looks at its state after each step.

#include "state/SimulationState.h"

namespace orbenza {

// What a run reports when its state holds not-a-number after a step.
inline constexpr const char* kNotANumberFault = "Values became not-a-number";

// True when a present slot's position or velocity (X, Y, Z, Ux, Uy, Uz) is NaN.
bool HoldsNotANumber(const SimulationState& state);

}  // namespace orbenza
