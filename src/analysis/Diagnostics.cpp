/*
 * Computes the energies, momentum, angular momentum, centre and closest pair of a state, each as a
 * value or a named fault. Diagnoser takes the fast way first: the step engine sums the potential
 * and OthersPlainly does the rest in one pass, with the floating-point flags read once at the end.
 * Those flags cannot tell which quantity failed, so a raised flag sends the work to DiagnoseWith,
 * which evaluates each quantity on its own. FromStep fills the same result from values that a step
 * has already computed, without reading a state.
 */
#include "analysis/Diagnostics.h"

#include <cmath>
#include <vector>

#include "analysis/Evaluate.h"
#include "analysis/PairPotential.h"
#include "dynamics/StepEngine.h"

namespace orbenza::analysis {

namespace {

using namespace detail;

// Each quantity written once over the arithmetic policies, for the plain pass
// over all of them and for the evaluation of one at a time.

template <typename Ops>
Extended KineticOf(const ParticleTable& t, const std::vector<int>& present) {
  // Halved once at the end rather than per slot. OthersPlainly repeats this exact order of
  // operations, because another order could round differently and make the two ways disagree.
  Extended sum = 0;
  for (int i : present) {
    Extended u2 = Ops::Mul(t.Ux[i], t.Ux[i]);
    u2 = Ops::Add(u2, Ops::Mul(t.Uy[i], t.Uy[i]));
    u2 = Ops::Add(u2, Ops::Mul(t.Uz[i], t.Uz[i]));
    sum = Ops::Add(sum, u2);
  }
  return Ops::Mul(0.5L, sum);
}

// The sums of x, y and z over the slots `present`, ascending.
template <typename Ops>
Vector3 SumOver(const std::vector<int>& present, const SlotArray<Extended>& x,
                const SlotArray<Extended>& y, const SlotArray<Extended>& z) {
  Vector3 sum;
  for (int i : present) {
    sum.X = Ops::Add(sum.X, x[i]);
    sum.Y = Ops::Add(sum.Y, y[i]);
    sum.Z = Ops::Add(sum.Z, z[i]);
  }
  return sum;
}

// Sums position cross velocity, every slot with weight one. A slot at (1, 0, 0) with velocity (0,
// 2, 0) adds 1 * 2 - 0 * 0 = 2 to Z.
template <typename Ops>
Vector3 AngularMomentumOf(const ParticleTable& t, const std::vector<int>& present) {
  Vector3 l;
  for (int i : present) {
    l.X = Ops::Add(l.X, Ops::Sub(Ops::Mul(t.Y[i], t.Uz[i]), Ops::Mul(t.Z[i], t.Uy[i])));
    l.Y = Ops::Add(l.Y, Ops::Sub(Ops::Mul(t.Z[i], t.Ux[i]), Ops::Mul(t.X[i], t.Uz[i])));
    l.Z = Ops::Add(l.Z, Ops::Sub(Ops::Mul(t.X[i], t.Uy[i]), Ops::Mul(t.Y[i], t.Ux[i])));
  }
  return l;
}

// The mean position; `present` is not empty.
template <typename Ops>
Vector3 CentreOf(const ParticleTable& t, const std::vector<int>& present) {
  const Vector3 c = SumOver<Ops>(present, t.X, t.Y, t.Z);
  // An empty list would divide 0 by 0 here, so callers test the number of present slots first.
  const Extended n = static_cast<Extended>(present.size());
  return Vector3{Ops::Div(c.X, n), Ops::Div(c.Y, n), Ops::Div(c.Z, n)};
}

// A pair and its distance. Slots are numbered from 1, so I == 0 means that no pair has been taken
// yet.
struct Closest {
  Extended R = 0;
  int I = 0, J = 0;
};

// The smallest distance and its pair, lowest i then j on a tie; `present`
// holds two slots or more.
template <typename Ops>
Closest ClosestPair(const ParticleTable& t, const std::vector<int>& present) {
  Closest best;
  const std::size_t n = present.size();
  for (std::size_t a = 0; a + 1 < n; ++a) {
    for (std::size_t b = a + 1; b < n; ++b) {
      const int i = present[a], j = present[b];
      const Extended r = Distance<Ops>(t, i, j);
      // The first pair is taken whatever its distance. After that the strict comparison keeps the
      // earlier pair on a tie: if 1-2 and 1-3 are equally far apart, 1-2 stays.
      if (best.I == 0 || r < best.R) best = {r, i, j};
    }
  }
  return best;
}

// Adds two outcomes. A failed operand is passed on unchanged, the first one before the second, and
// the addition itself is evaluated too because it can overflow although both operands are fine.
Outcome<Extended> Sum(const Outcome<Extended>& a, const Outcome<Extended>& b) {
  if (!a.Ok()) return a;
  if (!b.Ok()) return b;
  return Evaluate<Extended>([&](auto o) { return decltype(o)::Add(*a.Value, *b.Value); });
}

// The plain values of every quantity, computed in one pass under one scope of
// the flags, and whether that pass raised a fault.
struct PlainPass {
  Extended Kinetic = 0, Potential = 0, Total = 0;
  Vector3 Momentum, AngularMomentum, Centre;
  Closest Nearest;
  // One flag for the whole pass: when it is set, none of the values above is used.
  bool Faulted = false;
};

// Every quantity but the potential, plainly: the kinetic energy, momentum,
// angular momentum and the centre's sums in one pass over the slots, each
// summed in the order of its own function above, then the closest pair.
PlainPass OthersPlainly(const ParticleTable& t, const std::vector<int>& present) {
  using Ops = ops::Plain;
  // Opened before the first operation, so that the faults read at the end are those of this pass.
  FlagScope scope;
  PlainPass p;
  Extended u2sum = 0;
  Vector3 c;
  for (int i : present) {
    Extended u2 = Ops::Mul(t.Ux[i], t.Ux[i]);
    u2 = Ops::Add(u2, Ops::Mul(t.Uy[i], t.Uy[i]));
    u2 = Ops::Add(u2, Ops::Mul(t.Uz[i], t.Uz[i]));
    u2sum = Ops::Add(u2sum, u2);
    p.Momentum.X = Ops::Add(p.Momentum.X, t.Ux[i]);
    p.Momentum.Y = Ops::Add(p.Momentum.Y, t.Uy[i]);
    p.Momentum.Z = Ops::Add(p.Momentum.Z, t.Uz[i]);
    Vector3& l = p.AngularMomentum;
    l.X = Ops::Add(l.X, Ops::Sub(Ops::Mul(t.Y[i], t.Uz[i]), Ops::Mul(t.Z[i], t.Uy[i])));
    l.Y = Ops::Add(l.Y, Ops::Sub(Ops::Mul(t.Z[i], t.Ux[i]), Ops::Mul(t.X[i], t.Uz[i])));
    l.Z = Ops::Add(l.Z, Ops::Sub(Ops::Mul(t.X[i], t.Uy[i]), Ops::Mul(t.Y[i], t.Ux[i])));
    c.X = Ops::Add(c.X, t.X[i]);
    c.Y = Ops::Add(c.Y, t.Y[i]);
    c.Z = Ops::Add(c.Z, t.Z[i]);
  }
  p.Kinetic = Ops::Mul(0.5L, u2sum);
  // Skipping the division for an empty state also avoids an invalid 0 / 0, whose flag would mark
  // the whole pass as faulted.
  if (!present.empty()) {
    const Extended n = static_cast<Extended>(present.size());
    p.Centre = Vector3{Ops::Div(c.X, n), Ops::Div(c.Y, n), Ops::Div(c.Z, n)};
  }
  if (present.size() > 1) p.Nearest = ClosestPair<Ops>(t, present);
  // A barrier for the compiler: the results must be in memory before the flags are read. Without
  // it, arithmetic could be moved past RaisedFaults and its fault missed.
  asm volatile("" : "+m"(p) : : "memory");
  p.Faulted = RaisedFaults() != 0;
  return p;
}

// Whether `slots` are the present slots of `state` with the same parameters.
bool SameSlots(const SimulationState& state, const Slots& slots) {
  const ParticleTable& t = state.Table;
  const int count = std::min(state.SlotCount, kSlotCount);
  std::size_t n = 0;
  for (int i = 1; i <= count; ++i) {
    if (t.Present[i] == 0) continue;
    // Both lists ascend, so they are compared in step; running out of collected slots means that
    // the state has one more.
    if (n == slots.Present.size() || slots.Present[n] != i) return false;
    const PairParameters& p = slots.Params[i];
    if (!SameValue(p.A, t.A[i]) || !SameValue(p.B, t.B[i]) || !SameValue(p.C, t.C[i]) ||
        !SameValue(p.D, t.D[i]) || !SameValue(p.F, t.F[i]))
      return false;
    ++n;
  }
  // Catches a removed last slot: with 1 and 4 collected and only 1 present, n ends at 1 against a
  // size of 2.
  return n == slots.Present.size();
}

}  // namespace

Outcome<Extended> PotentialEnergy(const SimulationState& state, const FormulaSettings& settings) {
  const Slots slots = CollectSlots(state);
  return Evaluate<Extended>(
      [&](auto o) { return Potential<decltype(o)>(state, settings, slots); });
}

// What a Diagnoser keeps from one call to the next, so that a run of similar states neither
// collects its slots nor builds an engine each time.
struct Diagnoser::Prepared {
  bool Valid = false;
  Slots Collected;
  // Sums the potential with the step's own pair terms (StepEngine::PotentialOf).
  std::unique_ptr<StepEngine> Engine;
};

// The destructor and the moves are defined here because destroying the unique_ptr needs the
// complete type Prepared. A moved-from Diagnoser holds none and must be assigned to before it is
// called again.
Diagnoser::Diagnoser() : prepared_(std::make_unique<Prepared>()) {}
Diagnoser::~Diagnoser() = default;
Diagnoser::Diagnoser(Diagnoser&&) noexcept = default;
Diagnoser& Diagnoser::operator=(Diagnoser&&) noexcept = default;

Diagnostics Diagnoser::operator()(const SimulationState& state, const FormulaSettings& settings) {
  Prepared& c = *prepared_;
  // Built on first use, so a Diagnoser that is only ever given a ready potential never creates an
  // engine.
  if (!c.Engine) c.Engine = std::make_unique<StepEngine>(1);
  const StepEngine::Potential p = c.Engine->PotentialOf(state, settings);
  if (p.Faults == 0) return (*this)(state, Outcome<Extended>::Of(p.Value));
  // The potential faulted: evaluated again one operation at a time, to name its fault.
  const Slots slots = CollectSlots(state);
  return (*this)(state, Evaluate<Extended>([&](auto o) {
                   return Potential<decltype(o)>(state, settings, slots);
                 }));
}

// Takes a potential that is already known, faulted or not, and works out the rest from the state.
Diagnostics Diagnoser::operator()(const SimulationState& state, Outcome<Extended> potential) {
  Prepared& c = *prepared_;
  // The list is collected again only after a slot has come or gone or a parameter has changed, for
  // instance after an annihilation.
  if (!c.Valid || !SameSlots(state, c.Collected)) {
    c.Collected = CollectSlots(state);
    c.Valid = true;
  }
  const Slots& slots = c.Collected;
  const PlainPass p = OthersPlainly(state.Table, slots.Present);
  // The potential is handed on as it is; only the other quantities are evaluated again.
  if (p.Faulted) return detail::DiagnoseWith(state, slots, std::move(potential));
  Diagnostics d;
  d.Present = static_cast<int>(slots.Present.size());
  d.Kinetic = Outcome<Extended>::Of(p.Kinetic);
  d.Potential = std::move(potential);
  d.Total = Sum(d.Kinetic, d.Potential);
  d.Momentum = Outcome<Vector3>::Of(p.Momentum);
  d.AngularMomentum = Outcome<Vector3>::Of(p.AngularMomentum);
  // With no slot present the centre keeps its default outcome, and with fewer than two so do the
  // distance and its pair.
  if (d.Present > 0) d.CentreOfMass = Outcome<Vector3>::Of(p.Centre);
  if (d.Present > 1) {
    d.MinDistance = Outcome<Extended>::Of(p.Nearest.R);
    d.MinSlotI = p.Nearest.I;
    d.MinSlotJ = p.Nearest.J;
  }
  return d;
}

namespace {

Outcome<Extended> StepScalar(Extended value, int faults) {
  return faults != 0 ? Outcome<Extended>::Failed(FaultMessage(faults)) : Outcome<Extended>::Of(value);
}

// Kinetic + Potential with the fault its flags would show: overflow of two
// finite values, invalid for infinities of opposite signs (a NaN raises
// none); the first fault of the two otherwise.
Outcome<Extended> StepTotal(const Outcome<Extended>& kinetic, const Outcome<Extended>& potential) {
  if (!kinetic.Ok()) return kinetic;
  if (!potential.Ok()) return potential;
  const Extended k = *kinetic.Value, u = *potential.Value;
  const Extended total = k + u;
  int faults = 0;
  // Works the fault out from the values instead of reading flags. A finite sum passes; two finite
  // values giving infinity are an overflow; +inf with -inf is invalid; +inf with a finite value
  // gives +inf and no fault.
  if (std::isinf(total) && std::isfinite(k) && std::isfinite(u)) faults = FE_OVERFLOW;
  if (std::isinf(k) && std::isinf(u) && std::signbit(k) != std::signbit(u)) faults = FE_INVALID;
  return StepScalar(total, faults);
}

Outcome<Extended> StepDistance(const StepEngine::StartValues& v) {
  // A single slot has no pair, so the outcome stays empty instead of carrying a meaningless
  // distance.
  if (v.Present <= 1) return {};
  return StepScalar(v.Energy.MinDistance, v.Energy.DistanceFaults);
}

}  // namespace

// Each quantity has its own fault bits, so one that failed does not hide the others.
Diagnostics FromStep(const StepEngine::StartValues& v) {
  const auto vector = [](const Extended (&value)[3], int faults) {
    return faults != 0 ? Outcome<Vector3>::Failed(FaultMessage(faults))
                       : Outcome<Vector3>::Of(Vector3{value[0], value[1], value[2]});
  };
  Diagnostics d;
  d.Present = v.Present;
  d.Kinetic = StepScalar(v.Kinetic, v.KineticFaults);
  d.Potential = StepScalar(v.Energy.Value, v.Energy.Faults);
  d.Total = StepTotal(d.Kinetic, d.Potential);
  // When the step did not compute these three, they keep their default outcomes.
  if (v.Kinematics) {
    d.Momentum = vector(v.Momentum, v.MomentumFaults);
    d.AngularMomentum = vector(v.AngularMomentum, v.AngularFaults);
    if (d.Present > 0) d.CentreOfMass = vector(v.Centre, v.CentreFaults);
  }
  d.MinDistance = StepDistance(v);
  if (d.MinDistance.Ok()) d.MinSlotI = v.Energy.MinI, d.MinSlotJ = v.Energy.MinJ;
  return d;
}

// Uses the same helpers as FromStep, so both give the same total and distance; this one leaves out
// the vectors.
TotalAndDistance TotalAndDistanceFromStep(const StepEngine::StartValues& v) {
  return {StepTotal(StepScalar(v.Kinetic, v.KineticFaults), StepScalar(v.Energy.Value, v.Energy.Faults)),
          StepDistance(v)};
}

// Puts a raw value and its fault bits into the form that the second call operator of Diagnoser
// takes.
Outcome<Extended> PotentialOutcome(Extended value, int faults) {
  if (faults != 0) return Outcome<Extended>::Failed(FaultMessage(faults));
  return Outcome<Extended>::Of(value);
}

// Builds a fresh Diagnoser, and with it an engine, on each call. Code that diagnoses many states
// should keep one Diagnoser instead.
Diagnostics Diagnose(const SimulationState& state, const FormulaSettings& settings) {
  Diagnoser diagnoser;
  return diagnoser(state, settings);
}

namespace detail {

// Evaluates each quantity separately, so a fault is named for the quantity that raised it and the
// others keep their values.
Diagnostics DiagnoseWith(const SimulationState& state, const Slots& slots,
                         Outcome<Extended> potential) {
  const ParticleTable& t = state.Table;
  const std::vector<int>& present = slots.Present;
  Diagnostics d;
  d.Present = static_cast<int>(present.size());
  d.Kinetic = Evaluate<Extended>([&](auto o) { return KineticOf<decltype(o)>(t, present); });
  d.Potential = std::move(potential);
  d.Total = Sum(d.Kinetic, d.Potential);
  d.Momentum = Evaluate<Vector3>(
      [&](auto o) { return SumOver<decltype(o)>(present, t.Ux, t.Uy, t.Uz); });
  d.AngularMomentum =
      Evaluate<Vector3>([&](auto o) { return AngularMomentumOf<decltype(o)>(t, present); });
  if (d.Present > 0)
    d.CentreOfMass = Evaluate<Vector3>([&](auto o) { return CentreOf<decltype(o)>(t, present); });
  if (d.Present > 1) {
    // Evaluate hands back only the distance, so the pair leaves through this captured variable and
    // is used only if the distance is sound.
    Closest nearest;
    d.MinDistance = Evaluate<Extended>([&](auto o) {
      nearest = ClosestPair<decltype(o)>(t, present);
      return nearest.R;
    });
    if (d.MinDistance.Ok()) d.MinSlotI = nearest.I, d.MinSlotJ = nearest.J;
  }
  return d;
}

}  // namespace detail

}  // namespace orbenza::analysis
