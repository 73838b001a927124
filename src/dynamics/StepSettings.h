#pragma once
// The run controls a step is taken under, as a value.

#include "dynamics/FormulaSettings.h"
#include "dynamics/Integrator.h"

namespace orbenza {

// The window's run controls as read at the start of a step.
struct StepSettings {
  FormulaSettings Formula;
  bool Cool = false;  // "Cool" ticked: CoolFactor 0.99, else 1
  Integrator Scheme = Integrator::Euler;  // the step's scheme (Integrator.h)
  friend bool operator==(const StepSettings&, const StepSettings&) = default;
};

}  // namespace orbenza
