#pragma once
// --set: parameter values given on the command line, applied to the loaded
// configuration before the run.
//
//   KEY=VALUE             every present slot
//   slots=LIST:KEY=VALUE  the present slots of LIST, a comma list of slot
//                         numbers and ranges N-M within 1..60 ("1-10", "3,7,20-24")
//
// KEY is one of A, B, C, D, F; VALUE is a number in the exact text that
// `orbenza-cli import` reads ("1.5", "-2e-3", "INF"). Several --set options
// apply in the order given.

#include <string>
#include <vector>

#include "state/SimulationState.h"

namespace orbenza::cli {

struct SlotOverride {
  SlotArray<Extended> ParticleTable::*Field = nullptr;
  Extended Value = 0;
  SlotArray<std::uint8_t> Slots{};  // 1 for the slots it applies to (when present)
};

// Throws UsageError naming the text that does not fit.
SlotOverride ParseSlotOverride(const std::string& text);

// Sets each override's field on the present slots it names, in order.
void ApplySlotOverrides(SimulationState& state, const std::vector<SlotOverride>& overrides);

}  // namespace orbenza::cli
