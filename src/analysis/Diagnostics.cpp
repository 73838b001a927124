#include "analysis/Diagnostics.h"

#include <cmath>
#include <vector>

#include "analysis/Evaluate.h"
#include "analysis/PairPotential.h"

namespace orbenza::analysis {

namespace {

using namespace detail;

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
  return detail::DiagnoseWith(state, slots, Evaluate<Extended>([&](auto o) {
                                return Potential<decltype(o)>(state, settings, slots);
                              }));
}

namespace detail {

Diagnostics DiagnoseWith(const SimulationState& state, const Slots& slots,
                         Outcome<Extended> potential) {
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
  d.Potential = std::move(potential);
  d.Total = Sum(d.Kinetic, d.Potential);

  d.Momentum = Evaluate<Vector3>(
      [&](auto o) { return SumOver<decltype(o)>(slots.Present, t.Ux, t.Uy, t.Uz); });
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
      const Vector3 c = SumOver<Ops>(slots.Present, t.X, t.Y, t.Z);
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

}  // namespace detail

}  // namespace orbenza::analysis
