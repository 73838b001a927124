#pragma once
// The quantities of a configuration that users of N-body programs check
// first. Every mass is 1, since the law gives the acceleration.

#include <memory>
#include <string>

#include "analysis/Outcome.h"
#include "dynamics/Interaction.h"
#include "state/SimulationState.h"

namespace orbenza::analysis {

struct Vector3 {
  Extended X = 0, Y = 0, Z = 0;
};

struct Diagnostics {
  int Present = 0;                  // present slots
  Outcome<Extended> Kinetic;        // 1/2 sum |u|^2
  // Over present pairs i < j: -k (A[j] phi_j(r) + A[i] phi_i(r)) / 2, the
  // exact pair potential when the two slots' parameters are equal, the mean of
  // the two one-sided values otherwise. Zero with fewer than two slots.
  Outcome<Extended> Potential;
  Outcome<Extended> Total;          // Kinetic + Potential
  Outcome<Vector3> Momentum;        // sum u
  Outcome<Vector3> AngularMomentum; // sum r x u, about the origin
  Outcome<Vector3> CentreOfMass;    // mean position; not applicable without slots
  // Smallest distance between two present slots (the law's distance) and the
  // pair, lowest i then j on a tie; not applicable below two slots (slots 0).
  Outcome<Extended> MinDistance;
  int MinSlotI = 0, MinSlotJ = 0;
};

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
