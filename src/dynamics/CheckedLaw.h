#pragma once
// The law and the integration evaluated one operation at a time in the order
// they are written, testing the fault flags after each operation. Used where
// the first fault must be named, and by the public InteractionComponent.

#include "dynamics/Interaction.h"
#include "dynamics/StepSettings.h"

namespace orbenza::checked {

// InteractionComponent as written; throws FloatingPointError at the first
// faulting operation. The flags must be clear on entry.
Extended Component(const SimulationState& state, int i, Axis axis, const FormulaSettings& settings);

// New velocity and position of one slot along the three axes.
struct Motion {
  Extended U[3];
  Extended P[3];
};

// The integration pass of one step, slot by slot ascending and axis by axis,
// from the working copies; results go to motion[i] (index = slot number), the
// state is not changed. Throws at the first faulting operation. The flags must
// be clear on entry.
void Integrate(const SimulationState& state, const StepSettings& settings, Motion* motion);

// The same for a Leapfrog or Yoshida4 step: every evaluation of the law it
// makes and every kick and drift in between, in order, slot by slot ascending.
void IntegrateScheme(const SimulationState& state, const StepSettings& settings, Motion* motion);

}  // namespace orbenza::checked
