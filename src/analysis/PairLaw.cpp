/*
 * Evaluates the law for a single pair as a function of distance, and builds the grids of distances
 * to sample. The constructor sets up a two-slot state once; Interaction moves the acting slot and
 * asks the simulation's own InteractionComponent, while Potential scales the radial function.
 * Faults come back as failed outcomes, not as exceptions.
 */
#include "analysis/PairLaw.h"

#include <cmath>

#include "dynamics/CheckedArithmetic.h"
#include "state/Errors.h"
#include "state/SimulationState.h"

namespace orbenza::analysis {

namespace {

constexpr int kActedOn = 1;

// Slot 1 is acted on, so slot 3 shares its parity (both odd) and slot 2 has the other one.
int ActingSlot(Parity parity) { return parity == Parity::Same ? 3 : 2; }

}  // namespace

Extended PairSignOf(const LawSetup& setup) {
  return PairSign(kActedOn, ActingSlot(setup.PairParity), setup.Settings);
}

PairLaw::PairLaw(const LawSetup& setup) : setup_(setup), pair_(std::make_unique<SimulationState>()) {
  SimulationState& s = *pair_;
  s.SlotCount = kSlotCount;
  const int j = ActingSlot(setup.PairParity);
  ParticleTable& t = s.Table;
  for (int slot : {kActedOn, j}) t.Present[slot] = 1;
  const PairParameters& p = setup.Acting;
  t.A[j] = p.A;
  t.B[j] = p.B;
  t.C[j] = p.C;
  t.D[j] = p.D;
  t.F[j] = p.F;
  // Slot i acts on nobody here; equal parameters keep the pair symmetric.
  t.A[kActedOn] = p.A;
  t.B[kActedOn] = p.B;
  t.C[kActedOn] = p.C;
  t.D[kActedOn] = p.D;
  t.F[kActedOn] = p.F;
}

PairLaw::~PairLaw() = default;

// Each call moves the acting slot in the one shared state, so an object must not be used by two
// threads at once.
Outcome<Extended> PairLaw::Interaction(Extended r) {
  const int j = ActingSlot(setup_.PairParity);
  // On the negative side, so that a positive x component pushes slot 1 away; KindOf in the search
  // for equilibria relies on this sign.
  pair_->Table.X[j] = -r;
  try {
    return Outcome<Extended>::Of(InteractionComponent(*pair_, kActedOn, Axis::X, setup_.Settings));
  } catch (const FloatingPointError& error) {
    return Outcome<Extended>::Failed(error.what());
  }
}

Outcome<Extended> PairLaw::Radial(Extended r) const {
  return RadialFunction(setup_.Settings, setup_.Acting, r);
}

Outcome<Extended> PairLaw::Potential(Extended r) const {
  Outcome<Extended> phi = Radial(r);
  if (!phi.Ok()) return phi;
  FlagScope scope;
  try {
    // -k * (A * phi), as a pair of equal slots adds to the potential energy.
    const Extended value =
        checked::Mul(checked::Neg(PairSignOf(setup_)), checked::Mul(setup_.Acting.A, *phi.Value));
    return Outcome<Extended>::Of(value);
  } catch (const FloatingPointError& error) {
    return Outcome<Extended>::Failed(error.what());
  }
}

std::vector<Extended> DistanceGrid(Extended from, Extended to, int points, Spacing spacing) {
  std::vector<Extended> grid;
  if (points < 1) return grid;
  grid.reserve(static_cast<std::size_t>(points));
  // Needed on its own: the code below would end with `to`, and a logarithmic grid would get two
  // points.
  if (points == 1) {
    grid.push_back(from);
    return grid;
  }
  const Extended last = points - 1;
  if (spacing == Spacing::Linear) {
    // From 1 to 3 in 5 points, last is 4 and k = 1 gives 1 + 2 / 4 = 1.5. The loop stops short of
    // the end, which is added exactly below.
    for (int k = 0; k < points - 1; ++k) grid.push_back(from + k * (to - from) / last);
  } else {
    // Both ends must be above zero for the logarithms. From 1 to 100 in 3 points, the middle one
    // is about 10.
    const Extended lnFrom = std::log(from), lnTo = std::log(to);
    // Taken as given, because exp(log(from)) could be off by a rounding error.
    grid.push_back(from);
    for (int k = 1; k < points - 1; ++k) grid.push_back(std::exp(lnFrom + k * (lnTo - lnFrom) / last));
  }
  grid.push_back(to);
  return grid;
}

}  // namespace orbenza::analysis
