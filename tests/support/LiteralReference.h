#pragma once
// The interaction law and the step evaluated literally: three passes over j per
// slot and step, Power for every power, every expression in the order written.
// Slow on purpose and kept plain; the production engine must match it bit for bit.

#include <cstdint>

#include "dynamics/Interaction.h"
#include "dynamics/StepSettings.h"
#include "state/Errors.h"
#include "state/SimulationState.h"

namespace orbenza::reference {

// A faulted step: the message of the highest-ranking kind raised (division by
// zero, then invalid operation, then overflow) and every fault flag the
// integration pass raised, since the flags alone do not tell which came first.
class StepFault : public FloatingPointError {
 public:
  StepFault(const char* message, int raised) : FloatingPointError(message), raised(raised) {}
  int raised;
};

Extended Power(Extended a, Extended b);

Extended InteractionComponent(const SimulationState& state, int i, Axis axis,
                              const FormulaSettings& settings);

// One step as written. On an arithmetic fault (tested from the flags after the
// integration pass) throws StepFault before the commit and resets the
// working copies of the present slots to the committed values.
void Step(SimulationState& state, const StepSettings& settings, std::int32_t& count);

}  // namespace orbenza::reference
