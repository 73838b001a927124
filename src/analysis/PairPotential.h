#pragma once
// The parts of the diagnostics that the serial and the parallel evaluation of
// the potential energy share: the present slots, their prepared parameter
// terms and the potential of one pair, written over the arithmetic policies of
// RadialOps.h.

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/Diagnostics.h"
#include "analysis/RadialOps.h"
#include "dynamics/Interaction.h"

namespace orbenza::analysis::detail {

inline bool SameValue(Extended a, Extended b) { return a == b && std::signbit(a) == std::signbit(b); }

// The acting slot's parameters that enter phi under `f`: when they agree for
// two slots, so do their radial functions.
inline bool SameRadial(const FormulaSettings& f, const PairParameters& a, const PairParameters& b) {
  if (f.Formula != FormulaKind::PES) return SameValue(a.B, b.B);
  if (!f.Omit2 && !SameValue(a.B, b.B)) return false;
  if (!f.Omit35 && !(SameValue(a.C, b.C) && SameValue(a.D, b.D) && SameValue(a.F, b.F)))
    return false;
  return true;
}

struct Slots {
  std::vector<int> Present;  // ascending
  PairParameters Params[kSlotCount + 1];
};

inline Slots CollectSlots(const SimulationState& state) {
  Slots s;
  const ParticleTable& t = state.Table;
  const int count = std::min(state.SlotCount, kSlotCount);
  for (int i = 1; i <= count; ++i) {
    if (t.Present[i] == 0) continue;
    s.Present.push_back(i);
    s.Params[i] = {t.A[i], t.B[i], t.C[i], t.D[i], t.F[i]};
  }
  return s;
}

template <typename Ops>
Extended Distance(const ParticleTable& t, int i, int j) {
  const Extended dX = Ops::Sub(t.X[i], t.X[j]);
  const Extended dY = Ops::Sub(t.Y[i], t.Y[j]);
  const Extended dZ = Ops::Sub(t.Z[i], t.Z[j]);
  Extended r2 = Ops::Mul(dX, dX);
  r2 = Ops::Add(r2, Ops::Mul(dY, dY));
  r2 = Ops::Add(r2, Ops::Mul(dZ, dZ));
  return Ops::Sqrt(r2);
}

// The parameter terms of each present slot, shared by slots whose phi is the
// same: Same[i] is the first slot in the list with i's phi.
struct PreparedSlots {
  ops::RadialParams Params[kSlotCount + 1];
  int Same[kSlotCount + 1] = {};
};

template <typename Ops>
void PrepareSlots(const FormulaSettings& f, const Slots& s, PreparedSlots& out) {
  const std::size_t n = s.Present.size();
  for (std::size_t a = 0; a < n; ++a) {
    const int i = s.Present[a];
    out.Same[i] = i;
    for (std::size_t b = 0; b < a && out.Same[i] == i; ++b)
      if (SameRadial(f, s.Params[s.Present[b]], s.Params[i])) out.Same[i] = out.Same[s.Present[b]];
    if (out.Same[i] == i) out.Params[i] = ops::Prepare<Ops>(f, s.Params[i]);
  }
}

// -k (A[j] phi_j(r) + A[i] phi_i(r)) / 2 of the pair i, j.
template <typename Ops>
Extended PairPotential(const ParticleTable& t, const FormulaSettings& f, const Slots& s,
                       const PreparedSlots& prepared, int i, int j) {
  const PairParameters& pi = s.Params[i];
  const PairParameters& pj = s.Params[j];
  const Extended r = Distance<Ops>(t, i, j);
  const Extended phiJ = ops::Radial<Ops>(f, prepared.Params[prepared.Same[j]], r);
  const bool samePhi = prepared.Same[i] == prepared.Same[j];
  const Extended phiI = samePhi ? phiJ : ops::Radial<Ops>(f, prepared.Params[prepared.Same[i]], r);
  const Extended k = PairSign(i, j, f);
  if (samePhi && SameValue(pi.A, pj.A)) {
    // (A phi + A phi) / 2 is A phi exactly, without the overflow of the sum.
    return Ops::Mul(Ops::Neg(k), Ops::Mul(pj.A, phiJ));
  }
  const Extended both = Ops::Add(Ops::Mul(pj.A, phiJ), Ops::Mul(pi.A, phiI));
  return Ops::Mul(Ops::Neg(k), Ops::Div(both, 2));
}

// The sum over present pairs i < j, ascending, with the slots' terms prepared.
template <typename Ops>
Extended PotentialWith(const SimulationState& state, const FormulaSettings& f, const Slots& s,
                       const PreparedSlots& prepared) {
  Extended sum = 0;
  const std::size_t n = s.Present.size();
  for (std::size_t a = 0; a + 1 < n; ++a)
    for (std::size_t b = a + 1; b < n; ++b)
      sum = Ops::Add(sum, PairPotential<Ops>(state.Table, f, s, prepared, s.Present[a], s.Present[b]));
  return sum;
}

// The sum over present pairs i < j, ascending.
template <typename Ops>
Extended Potential(const SimulationState& state, const FormulaSettings& f, const Slots& s) {
  PreparedSlots prepared;
  PrepareSlots<Ops>(f, s, prepared);
  return PotentialWith<Ops>(state, f, s, prepared);
}

// Every quantity of `state` but the potential energy, which is given.
Diagnostics DiagnoseWith(const SimulationState& state, const Slots& slots,
                         Outcome<Extended> potential);

}  // namespace orbenza::analysis::detail
