#pragma once
// Whether the law conserves energy and momentum for a configuration.

#include <string>

#include "analysis/ConservationValue.h"
#include "dynamics/FormulaSettings.h"
#include "state/SimulationState.h"

namespace orbenza::analysis {

Conservation CheckConservation(const SimulationState& state, const FormulaSettings& settings,
                               bool cool);

// "yes" or "no (REASON)".
std::string ConservationText(const Conservation& conservation);

}  // namespace orbenza::analysis
