#pragma once
// Diagnosing a configuration: the quantities of DiagnosticsValues.h, computed
// under the law's settings. Every mass is 1, since the law gives the acceleration.

#include <memory>
#include <string>

#include "analysis/DiagnosticsValues.h"
#include "dynamics/FormulaSettings.h"
#include "dynamics/StepEngine.h"
#include "state/SimulationState.h"

namespace orbenza::analysis {

// All quantities of the present slots of `state` under `settings` (formula,
// mode, groups). The potential energy is the step engine's sum over its own
// pair terms (StepEngine::Potential), the value a run's steps give; when its
// flags mark a fault, the radial function is evaluated one operation at a time
// to name it (PotentialEnergy). Faults are named per quantity; the caller's
// floating-point flags are left as they were.
Diagnostics Diagnose(const SimulationState& state, const FormulaSettings& settings);

// Diagnoses one state after another, as a run makes them, with the values of
// Diagnose, keeping its engine and the present slots between calls. One
// object serves one thread at a time.
class Diagnoser {
 public:
  Diagnoser();
  ~Diagnoser();
  Diagnoser(Diagnoser&&) noexcept;
  Diagnoser& operator=(Diagnoser&&) noexcept;

  Diagnostics operator()(const SimulationState& state, const FormulaSettings& settings);

  // Every quantity but the potential energy, which is given (as the step
  // engine sums it, StepEngine::Potential), in one pass over the slots and one
  // over the pairs; the same values as above for the other quantities.
  Diagnostics operator()(const SimulationState& state, Outcome<Extended> potential);

 private:
  struct Prepared;
  std::unique_ptr<Prepared> prepared_;
};

// The quantities a step took of the state it started from
// (StepEngine::StartQuantities): the values of Diagnose for that state, a
// fault named by its flags; the momenta, angular momentum and centre are left
// out when the step did not take them.
Diagnostics FromStep(const StepEngine::StartValues& values);

// Of the same, only what a run's summary books of every step: the total
// energy and the smallest distance, as FromStep gives them.
struct TotalAndDistance {
  Outcome<Extended> Total;
  Outcome<Extended> MinDistance;
};
TotalAndDistance TotalAndDistanceFromStep(const StepEngine::StartValues& values);

// The engine's potential as an outcome: the value, or the name of the fault
// its flags mark.
Outcome<Extended> PotentialOutcome(Extended value, int faults);

// The potential energy alone, evaluated on its own from the radial function
// over the pairs i < j ascending: within 1e-15 of the pair terms' magnitudes of
// Diagnostics' (bit for bit under E and PE).
Outcome<Extended> PotentialEnergy(const SimulationState& state, const FormulaSettings& settings);

}  // namespace orbenza::analysis
