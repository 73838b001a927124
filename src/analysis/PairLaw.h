#pragma once
// The law between two slots as a function of their distance: the interaction
// evaluated by InteractionComponent itself on a two-slot configuration, the
// radial function and the potential, and grids of distances.

#include <memory>
#include <vector>

#include "analysis/Outcome.h"
#include "analysis/Radial.h"
#include "dynamics/Interaction.h"

namespace orbenza {
struct SimulationState;
}

namespace orbenza::analysis {

// Parity of i - j: same (even difference) or opposite (odd difference).
enum class Parity { Same, Opposite };

struct LawSetup {
  FormulaSettings Settings;
  Parity PairParity = Parity::Opposite;
  PairParameters Acting;  // the parameters of slot j, the slot that acts
};

// k of the pair: the mode sign for the same parity, -1 for the opposite one.
Extended PairSignOf(const LawSetup& setup);

class PairLaw {
 public:
  explicit PairLaw(const LawSetup& setup);
  ~PairLaw();
  PairLaw(const PairLaw&) = delete;
  PairLaw& operator=(const PairLaw&) = delete;

  const LawSetup& Setup() const { return setup_; }

  // Slot i (1) at the origin, slot j (2 for the opposite parity, 3 for the
  // same) at (-r, 0, 0) with the acting parameters: the x component of what j
  // exerts on i, as InteractionComponent computes it, bit for bit. Positive
  // pushes the pair apart, negative pulls it together. A fault gives the
  // message the run would give (r = 0 always faults).
  Outcome<Extended> Interaction(Extended r);
  // phi(r) of the acting parameters (Radial.h).
  Outcome<Extended> Radial(Extended r) const;
  // U(r) = -k * A * phi(r).
  Outcome<Extended> Potential(Extended r) const;

 private:
  LawSetup setup_;
  std::unique_ptr<SimulationState> pair_;
};

enum class Spacing { Linear, Log };

// `points` distances from `from` to `to` (points >= 1; one point gives `from`).
// Linear: from + k * (to - from) / (points - 1); log: exp(ln from + k * (ln to
// - ln from) / (points - 1)), for from, to > 0. The last point is `to` exactly.
std::vector<Extended> DistanceGrid(Extended from, Extended to, int points, Spacing spacing);

}  // namespace orbenza::analysis
