/*
 * Diagnoses the state twice when slots vanish, with and without them, and adds the difference to
 * an offset that the relative error counts back in; a fault in one of these energies is passed on
 * in place of a number.
 */
#include "analysis/EnergyError.h"

#include <cmath>

#include "analysis/Diagnostics.h"
#include "analysis/Evaluate.h"

namespace orbenza::analysis {

EnergyLedger::EnergyLedger(const SimulationState& start, const FormulaSettings& settings)
    : initial_(Diagnose(start, settings).Total),
      carried_(Outcome<Extended>::Of(0)),
      present_(start.Table.Present) {}

void EnergyLedger::AfterStep(const SimulationState& state, const FormulaSettings& settings) {
  if (state.Table.Present == present_) return;
  // The removed slots keep their last values: put them back to see the energy
  // they took with them.
  SimulationState before = state;
  for (int i = 1; i <= kSlotCount; ++i)
    if (present_[i] != 0 && state.Table.Present[i] == 0) before.Table.Present[i] = 1;
  // Updated before the fault check, so the flags follow the run even once nothing more can be
  // booked.
  present_ = state.Table.Present;
  if (!carried_.Ok()) return;
  const Outcome<Extended> with = Diagnose(before, settings).Total;
  const Outcome<Extended> without = Diagnose(state, settings).Total;
  if (!with.Ok()) {
    carried_ = with;
  } else if (!without.Ok()) {
    carried_ = without;
  } else {
    // With -5 before and -3 after a removal, -2 is added, so a later total of -3 still counts as
    // -5.
    carried_ = Evaluate<Extended>([&](auto o) {
      using Ops = decltype(o);
      return Ops::Add(*carried_.Value, Ops::Sub(*with.Value, *without.Value));
    });
  }
}

Outcome<Extended> EnergyLedger::RelativeError(const Outcome<Extended>& total) const {
  if (!initial_.Ok()) return initial_;
  if (!carried_.Ok()) return carried_;
  if (!total.Ok()) return total;
  return Evaluate<Extended>([&](auto o) {
    using Ops = decltype(o);
    const Extended e0 = *initial_.Value;
    const Extended change = Ops::Sub(Ops::Add(*total.Value, *carried_.Value), e0);
    // Dividing by the magnitude keeps the sign of the change: from -4 to -3 gives 0.25, not -0.25.
    return Ops::Div(change, std::fabs(e0));
  });
}

}  // namespace orbenza::analysis
