#pragma once
// Diagnosing a configuration: the quantities of DiagnosticsValues.h, computed
// under the law's settings. Every mass is 1, since the law gives the acceleration.

#include <memory>
#include <string>

#include "analysis/DiagnosticsValues.h"
#include "dynamics/FormulaSettings.h"
#include "state/SimulationState.h"

namespace orbenza::analysis {

// All quantities of the present slots of `state` under `settings` (formula,
// mode, groups). Faults are named per quantity; the caller's floating-point
// flags are left as they were.
Diagnostics Diagnose(const SimulationState& state, const FormulaSettings& settings);

// Diagnoses one state after another, as a run makes them, with the values of
// Diagnose. The present slots' parameter terms are prepared once and kept
// while the settings, the slots present and their parameters stay the same.
// One object serves one thread at a time.
class Diagnoser {
 public:
  Diagnoser();
  ~Diagnoser();
  Diagnoser(Diagnoser&&) noexcept;
  Diagnoser& operator=(Diagnoser&&) noexcept;

  Diagnostics operator()(const SimulationState& state, const FormulaSettings& settings);

 private:
  struct Prepared;
  std::unique_ptr<Prepared> prepared_;
};

// The potential energy alone (as in Diagnostics).
Outcome<Extended> PotentialEnergy(const SimulationState& state, const FormulaSettings& settings);

}  // namespace orbenza::analysis
