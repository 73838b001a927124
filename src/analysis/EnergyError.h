#pragma once
// The relative energy error of a run, (E - E0) / |E0| against the start of the
// run, with the energy that annihilated pairs carried away kept as an offset:
// E + carried is what the energy would be had the removed slots stayed, so the
// error stays continuous across an annihilation.

#include "analysis/Outcome.h"
#include "dynamics/FormulaSettings.h"
#include "state/SimulationState.h"
#include "state/SlotArray.h"

namespace orbenza::analysis {

class EnergyLedger {
 public:
  // E0 is the total energy of `start`.
  EnergyLedger(const SimulationState& start, const FormulaSettings& settings);
  // A ledger as it was after some step of a run: its E0, the energy carried
  // away so far and the state's Present flags at that step (a run continued
  // from a checkpoint).
  EnergyLedger(Outcome<Extended> initial, Outcome<Extended> carried,
               const SlotArray<std::uint8_t>& present)
      : initial_(std::move(initial)), carried_(std::move(carried)), present_(present) {}

  // To be called after every step (an annihilation is booked at the step it
  // happens, from the removed slots' last values, which the table keeps).
  // Cheap unless slots were removed since the previous call.
  void AfterStep(const SimulationState& state, const FormulaSettings& settings);

  // Continues with `state` in place of the run's state (a state replaced
  // between steps): the slots it lacks are not booked as annihilated, E0 and
  // the energy carried away so far stay.
  void Resume(const SimulationState& state) { present_ = state.Table.Present; }

  // (total + carried - E0) / |E0|; a fault of E0, of a booking or of `total`,
  // or E0 = 0, gives the fault of the division or the earlier one.
  Outcome<Extended> RelativeError(const Outcome<Extended>& total) const;

  const Outcome<Extended>& Initial() const { return initial_; }
  const Outcome<Extended>& Carried() const { return carried_; }

 private:
  Outcome<Extended> initial_;
  Outcome<Extended> carried_;
  SlotArray<std::uint8_t> present_;
};

}  // namespace orbenza::analysis
