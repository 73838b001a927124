/*
 * Evaluates the law and the integration of a step through the checked helpers, so that a fault
 * throws at the operation that raised it. Component sums the signed pair terms acting on one slot
 * and takes the PES groups from GroupT1 and G. Integrate and IntegrateScheme turn those sums into
 * new velocities and positions, which go to motion while the state stays as it was.
 */
#include "dynamics/CheckedLaw.h"

#include <algorithm>

#include "dynamics/CheckedArithmetic.h"
#include "dynamics/StepRules.h"
#include "state/SlotRange.h"
#include "dynamics/LawConstants.h"

namespace orbenza::checked {
namespace {

// Group (1+6)'.
Extended GroupT1(Extended r, Extended S) {
  Extended s = Mul(law::kS, r);
  Extended q = Mul(law::kQ, r);
  // The first product is the derivative in r of S * s^(-(s^19)); the second, subtracted at the
  // end, is that of 10^-14 * 125 * q^(75/q).
  Extended first = Mul(Neg(S), law::kS);
  first = Mul(first, Pow(s, 18));
  Extended lnS = Ln(s);
  first = Mul(first, Add(Mul(19, lnS), 1));
  Extended s19 = Pow(s, 19);
  first = Mul(first, Pow(s, Neg(s19)));
  // Formed through Ln and Exp rather than as a literal, so it rounds as the law's Power does.
  Extended second = Pow(Pass(10), Pass(-14));
  second = Mul(second, 125);
  second = Mul(second, law::kQ);
  second = Mul(second, 75);
  second = Mul(second, Pow(q, -2));
  Extended lnQ = Ln(q);
  second = Mul(second, Sub(1, lnQ));
  Extended qInv = Pow(q, -1);
  second = Mul(second, Pow(q, Mul(qInv, 75)));
  return Sub(first, second);
}

// G(P) of the groups (2)' and (3-:-5)'.
Extended G(Extended P, Extended r) {
  Extended p = Mul(Div(law::kP, P), r);
  Extended w = Sub(law::kW, Pow(p, 20));
  // A tenth of p, so e is 10 * w / p, and G is the derivative in r of p^e. At p = 1, w is 1.5, e
  // is 15 and the right part vanishes because ln p is 0.
  Extended base = Mul(Div(law::kE, P), r);
  Extended e = Mul(Pow(base, -1), w);
  Extended pe = Pow(p, e);
  Extended lnP = Ln(p);
  Extended left = Mul(Sub(1, lnP), w);
  left = Mul(left, Pow(r, -2));
  left = Mul(left, Pow(Div(law::kE, P), -1));
  Extended lnP2 = Ln(p);
  Extended right = Mul(lnP2, Pow(p, 18));
  right = Mul(right, Div(law::kK, P));
  return Mul(pe, Sub(left, right));
}

}  // namespace

Extended Component(const SimulationState& state, int i, Axis axis,
                   const FormulaSettings& settings) {
  Extended sum = 0;
  const int count = UsedSlots(state);
  if (count < 1) return 0;
  const ParticleTable& t = state.Table;
  for (int j = 1; j <= count; ++j) {
    if (t.Present[j] == 0 || j == i) continue;
    Extended dX = Sub(t.X[i], t.X[j]);
    Extended dY = Sub(t.Y[i], t.Y[j]);
    Extended dZ = Sub(t.Z[i], t.Z[j]);
    Extended r2sum = Mul(dX, dX);
    r2sum = Add(r2sum, Mul(dY, dY));
    r2sum = Add(r2sum, Mul(dZ, dZ));
    Extended r = Sqrt(r2sum);
    // The difference runs from j to i, so under E, with A and B positive, k = -1 pulls i toward j.
    Extended d = axis == Axis::X ? dX : axis == Axis::Y ? dY : dZ;
    Extended k = PairSign(i, j, settings);
    // Two present slots at the same point give 0 / 0 here, an invalid operation that throws.
    Extended term = Div(Mul(k, d), r);
    switch (settings.Formula) {
      case FormulaKind::E: {
        term = Mul(term, Pow(r, -2));
        term = Mul(term, t.A[j]);
        term = Mul(term, t.B[j]);
        term = Mul(term, Exp(Div(Neg(t.B[j]), r)));
        sum = Add(sum, term);
        break;
      }
      case FormulaKind::PE: {
        term = Mul(term, Pow(r, -2));
        term = Mul(term, t.A[j]);
        term = Mul(term, t.B[j]);
        term = Mul(term, Pow(r, Div(t.B[j], r)));
        // With the factors above, this is the derivative of r^(B/r). It changes sign at r = e, and
        // the term is subtracted where E adds its own.
        term = Mul(term, Sub(1, Ln(r)));
        sum = Sub(sum, term);
        break;
      }
      case FormulaKind::PES: {
        term = Mul(term, t.A[j]);
        // A group switched off is not evaluated at all, so it cannot fault.
        Extended T1 = settings.Omit16 ? 0 : GroupT1(r, ModeSign(settings));
        Extended T2 = settings.Omit2 ? 0 : Neg(G(t.B[j], r));
        Extended groups = Add(T1, T2);
        Extended T3 = 0;
        if (!settings.Omit35) {
          T3 = Neg(G(t.C[j], r));
          T3 = Sub(T3, G(t.D[j], r));
          T3 = Sub(T3, G(t.F[j], r));
        }
        groups = Add(groups, T3);
        term = Mul(term, groups);
        sum = Add(sum, term);
        break;
      }
    }
  }
  return sum;
}

void Integrate(const SimulationState& state, const StepSettings& settings, Motion* motion) {
  const ParticleTable& t = state.Table;
  const int count = UsedSlots(state);
  const SlotArray<Extended>* nextU[3] = {&t.NextUx, &t.NextUy, &t.NextUz};
  const SlotArray<Extended>* nextP[3] = {&t.NextX, &t.NextY, &t.NextZ};
  const Axis axes[3] = {Axis::X, Axis::Y, Axis::Z};
  for (int i = 1; i <= count; ++i) {
    if (t.Present[i] == 0) continue;
    for (int a = 0; a < 3; ++a) {
      // The law reads the committed positions, which this loop never writes, so the order of the
      // slots does not affect the values.
      Extended f = Mul(Component(state, i, axes[a], settings.Formula), state.Dt);
      Extended u = Add((*nextU[a])[i], f);
      u = Mul(CoolFactor(settings.Cool), u);
      // Uses the velocity already kicked and cooled: from u = 1 with a law value of 2, Dt = 0.5
      // and a factor of 1, u becomes 2 and p grows by 1.
      Extended p = Add((*nextP[a])[i], Mul(u, state.Dt));
      motion[i].U[a] = u;
      motion[i].P[a] = p;
    }
  }
}

void IntegrateScheme(const SimulationState& state, const StepSettings& settings, Motion* motion) {
  const SchemeCoefficients c = CoefficientsOf(settings.Scheme);
  SimulationState stage = state;  // the law read at each stage's positions
  ParticleTable& s = stage.Table;
  const ParticleTable& t = state.Table;
  const int count = UsedSlots(state);
  const Axis axes[3] = {Axis::X, Axis::Y, Axis::Z};
  SlotArray<Extended>* positions[3] = {&s.X, &s.Y, &s.Z};
  const SlotArray<Extended>* nextU[3] = {&t.NextUx, &t.NextUy, &t.NextUz};
  const SlotArray<Extended>* nextP[3] = {&t.NextX, &t.NextY, &t.NextZ};
  Extended acc[kSlotCount + 1][3] = {};
  const auto evaluate = [&] {
    for (int i = 1; i <= count; ++i) {
      if (s.Present[i] == 0) continue;
      for (int a = 0; a < 3; ++a) acc[i][a] = Component(stage, i, axes[a], settings.Formula);
    }
  };
  // The opening kick needs the law at the committed positions, before any drift moves the stage.
  evaluate();
  for (int i = 1; i <= count; ++i) {
    if (t.Present[i] == 0) continue;
    for (int a = 0; a < 3; ++a) {
      motion[i].U[a] = (*nextU[a])[i];
      motion[i].P[a] = (*nextP[a])[i];
    }
  }
  for (int k = 0; k < c.Stages; ++k) {
    const Extended kick = Mul(c.Kick[k], state.Dt);
    const Extended drift = Mul(c.Drift[k], state.Dt);
    for (int i = 1; i <= count; ++i) {
      if (t.Present[i] == 0) continue;
      for (int a = 0; a < 3; ++a) {
        motion[i].U[a] = Add(motion[i].U[a], Mul(acc[i][a], kick));
        motion[i].P[a] = Add(motion[i].P[a], Mul(motion[i].U[a], drift));
        (*positions[a])[i] = motion[i].P[a];
      }
    }
    // Runs only after every present slot has drifted; evaluating inside the loop above would mix
    // old and new positions.
    evaluate();
  }
  // The closing kick uses the law at the final positions, and cooling is applied once, here, not
  // per stage.
  const Extended kick = Mul(c.Kick[c.Stages], state.Dt);
  for (int i = 1; i <= count; ++i) {
    if (t.Present[i] == 0) continue;
    for (int a = 0; a < 3; ++a)
      motion[i].U[a] = Mul(CoolFactor(settings.Cool), Add(motion[i].U[a], Mul(acc[i][a], kick)));
  }
}

}  // namespace orbenza::checked
