#pragma once
// One diagnosed step as the diagnostics window records it.

#include "analysis/DiagnosticsValues.h"
#include "analysis/Outcome.h"
#include "state/Extended.h"

namespace orbenza {

// One recorded step.
struct DiagnosticsRow {
  analysis::Diagnostics Values;
  analysis::Outcome<Extended> RelativeError;
  Extended Dt = 0;  // for the row's time, step x Dt
};

}  // namespace orbenza
