#pragma once
// The interaction law: the summed pair interaction on one slot along one axis
// under the formulas E, PE and PES.

#include "dynamics/FormulaSettings.h"
#include "state/SimulationState.h"

namespace orbenza {

enum class Axis { X, Y, Z };

// "E", "PE" or "PES": the caption of the formula's radio button.
const char* FormulaName(FormulaKind formula);
// exp(b * ln a); defined for a > 0.
Extended Power(Extended a, Extended b);
// +1 in taon mode, -1 in gravon mode.
Extended ModeSign(const FormulaSettings& settings);
// k for slots i and j: ModeSign when i - j is even, -1 when odd.
Extended PairSign(int i, int j, const FormulaSettings& settings);

// Component `axis` of the interaction of all other present slots on slot i
// (1..SlotCount), from the committed X, Y, Z. Reads only. Gives the same value
// as the step uses. An arithmetic fault throws FloatingPointError naming the
// first faulting operation; the caller's floating-point flags are left as they were.
Extended InteractionComponent(const SimulationState& state, int i, Axis axis,
                              const FormulaSettings& settings);

}  // namespace orbenza
