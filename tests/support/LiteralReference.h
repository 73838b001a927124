#pragma once
// The interaction law and the step evaluated literally: three passes over j per
// slot and step, Power for every power, every expression in the order written.
// Slow on purpose and kept plain; the production engine must match it bit for bit.

#include <cstdint>

#include "dynamics/Step.h"
#include "state/SimulationState.h"

namespace orbenza::reference {

Extended Power(Extended a, Extended b);

Extended InteractionComponent(const SimulationState& state, int i, Axis axis,
                              const FormulaSettings& settings);

// One step as written. On an arithmetic fault (tested from the flags after the
// integration pass) throws FloatingPointError before the commit and resets the
// working copies of the present slots to the committed values.
void Step(SimulationState& state, const StepSettings& settings, std::int32_t& count);

}  // namespace orbenza::reference
