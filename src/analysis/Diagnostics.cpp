#include "analysis/Diagnostics.h"

#include <cmath>
#include <vector>

#include "analysis/Evaluate.h"

namespace orbenza::analysis {

namespace {

bool SameValue(Extended a, Extended b) { return a == b && std::signbit(a) == std::signbit(b); }

// The acting slot's parameters that enter phi under `f`: when they agree for
// two slots, so do their radial functions.
bool SameRadial(const FormulaSettings& f, const PairParameters& a, const PairParameters& b) {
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

Slots CollectSlots(const SimulationState& state) {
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

template <typename Ops>
Extended Potential(const SimulationState& state, const FormulaSettings& f, const Slots& s) {
  const ParticleTable& t = state.Table;
  Extended sum = 0;
  const std::size_t n = s.Present.size();
  for (std::size_t a = 0; a + 1 < n; ++a) {
    const int i = s.Present[a];
    const PairParameters& pi = s.Params[i];
    for (std::size_t b = a + 1; b < n; ++b) {
      const int j = s.Present[b];
      const PairParameters& pj = s.Params[j];
      const Extended r = Distance<Ops>(t, i, j);
      const Extended phiJ = ops::Radial<Ops>(f, pj, r);
      const Extended phiI = SameRadial(f, pi, pj) ? phiJ : ops::Radial<Ops>(f, pi, r);
      const Extended k = PairSign(i, j, f);
      Extended pair;
      if (SameValue(pi.A, pj.A) && SameRadial(f, pi, pj)) {
        // (A phi + A phi) / 2 is A phi exactly, without the overflow of the sum.
        pair = Ops::Mul(Ops::Neg(k), Ops::Mul(pj.A, phiJ));
      } else {
        const Extended both = Ops::Add(Ops::Mul(pj.A, phiJ), Ops::Mul(pi.A, phiI));
        pair = Ops::Mul(Ops::Neg(k), Ops::Div(both, 2));
      }
      sum = Ops::Add(sum, pair);
    }
  }
  return sum;
}

Outcome<Extended> Sum(const Outcome<Extended>& a, const Outcome<Extended>& b) {
  if (!a.Ok()) return a;
  if (!b.Ok()) return b;
  return Evaluate<Extended>([&](auto o) { return decltype(o)::Add(*a.Value, *b.Value); });
}

}  // namespace

Outcome<Extended> PotentialEnergy(const SimulationState& state, const FormulaSettings& settings) {
  const Slots slots = CollectSlots(state);
  return Evaluate<Extended>(
      [&](auto o) { return Potential<decltype(o)>(state, settings, slots); });
}

Diagnostics Diagnose(const SimulationState& state, const FormulaSettings& settings) {
  const Slots slots = CollectSlots(state);
  const ParticleTable& t = state.Table;
  Diagnostics d;
  d.Present = static_cast<int>(slots.Present.size());

  d.Kinetic = Evaluate<Extended>([&](auto o) {
    using Ops = decltype(o);
    Extended sum = 0;
    for (int i : slots.Present) {
      Extended u2 = Ops::Mul(t.Ux[i], t.Ux[i]);
      u2 = Ops::Add(u2, Ops::Mul(t.Uy[i], t.Uy[i]));
      u2 = Ops::Add(u2, Ops::Mul(t.Uz[i], t.Uz[i]));
      sum = Ops::Add(sum, u2);
    }
    return Ops::Mul(0.5L, sum);
  });
  d.Potential = Evaluate<Extended>(
      [&](auto o) { return Potential<decltype(o)>(state, settings, slots); });
  d.Total = Sum(d.Kinetic, d.Potential);

  d.Momentum = Evaluate<Vector3>([&](auto o) {
    using Ops = decltype(o);
    Vector3 p;
    for (int i : slots.Present) {
      p.X = Ops::Add(p.X, t.Ux[i]);
      p.Y = Ops::Add(p.Y, t.Uy[i]);
      p.Z = Ops::Add(p.Z, t.Uz[i]);
    }
    return p;
  });
  d.AngularMomentum = Evaluate<Vector3>([&](auto o) {
    using Ops = decltype(o);
    Vector3 l;
    for (int i : slots.Present) {
      l.X = Ops::Add(l.X, Ops::Sub(Ops::Mul(t.Y[i], t.Uz[i]), Ops::Mul(t.Z[i], t.Uy[i])));
      l.Y = Ops::Add(l.Y, Ops::Sub(Ops::Mul(t.Z[i], t.Ux[i]), Ops::Mul(t.X[i], t.Uz[i])));
      l.Z = Ops::Add(l.Z, Ops::Sub(Ops::Mul(t.X[i], t.Uy[i]), Ops::Mul(t.Y[i], t.Ux[i])));
    }
    return l;
  });
  if (d.Present > 0) {
    d.CentreOfMass = Evaluate<Vector3>([&](auto o) {
      using Ops = decltype(o);
      Vector3 c;
      for (int i : slots.Present) {
        c.X = Ops::Add(c.X, t.X[i]);
        c.Y = Ops::Add(c.Y, t.Y[i]);
        c.Z = Ops::Add(c.Z, t.Z[i]);
      }
      const Extended n = d.Present;
      return Vector3{Ops::Div(c.X, n), Ops::Div(c.Y, n), Ops::Div(c.Z, n)};
    });
  }
  if (d.Present > 1) {
    int minI = 0, minJ = 0;
    d.MinDistance = Evaluate<Extended>([&](auto o) {
      using Ops = decltype(o);
      Extended best = 0;
      minI = minJ = 0;
      const std::size_t n = slots.Present.size();
      for (std::size_t a = 0; a + 1 < n; ++a) {
        for (std::size_t b = a + 1; b < n; ++b) {
          const int i = slots.Present[a], j = slots.Present[b];
          const Extended r = Distance<Ops>(t, i, j);
          if (minI == 0 || r < best) best = r, minI = i, minJ = j;
        }
      }
      return best;
    });
    if (d.MinDistance.Ok()) d.MinSlotI = minI, d.MinSlotJ = minJ;
  }
  return d;
}

}  // namespace orbenza::analysis
