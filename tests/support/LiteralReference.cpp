/*
 * Sums pair forces and advances the particles by one time step. Step asks InteractionComponent for
 * each axis of each present slot, which adds up the other present slots using the sign from PairK
 * and the selected formula. Forces read the committed positions while integration writes only the
 * Next fields, so slot order does not influence the motion. The Next fields are committed only
 * when no arithmetic fault was flagged. Regrouping an expression can change its last bits.
 */
#include "support/LiteralReference.h"

#include <cfenv>
#include <cmath>

#include "state/Errors.h"

namespace orbenza::reference {
namespace {

Extended Sign(const FormulaSettings& settings) { return settings.TaonMode ? 1.0L : -1.0L; }

// Slots of equal parity get S. Slots of opposite parity get -S * S, which is -1 for either sign:
// without TaonMode, pairs (1, 3) and (1, 2) both give -1.
Extended PairK(int i, int j, const FormulaSettings& settings) {
  Extended S = Sign(settings);
  if ((i - j) % 2 == 0) return S;
  return -S * S;
}

// Read at run time, so the compiler cannot fold Power(10, -14) with its own rounding.
volatile Extended gTen = 10;
volatile Extended gMinus14 = -14;

// This is the derivative of p^e with respect to r, where e itself depends on r. The 205.8 is 20 *
// 10 * 1.029: 20 from differentiating p^20, 10 from 1.029 / 0.1029, and the last factor from p^19
// / r = p^18 * 1.029 / P.
Extended G(Extended P, Extended r) {
  Extended p = (1.029L / P) * r;
  Extended w = 2.5L - Power(p, 20);
  Extended e = Power((0.1029L / P) * r, -1) * w;
  return Power(p, e) * ((1 - std::log(p)) * w * Power(r, -2) * Power(0.1029L / P, -1) -
                        std::log(p) * Power(p, 18) * (205.8L / P));
}

// The first part is S times the derivative of s^(-s^19) by r, the second subtracts 1.25e-12 times
// the derivative of q^(75 / q).
Extended T1(Extended r, const FormulaSettings& settings) {
  Extended S = Sign(settings);
  Extended s = 4.725L * r;
  Extended q = 0.09L * r;
  Extended constant = Power(gTen, gMinus14) * 125 * 0.09L * 75;
  return (-S * 4.725L) * Power(s, 18) * (19 * std::log(s) + 1) * Power(s, -(Power(s, 19))) -
         constant * Power(q, -2) * (1 - std::log(q)) * Power(q, Power(q, -1) * 75);
}

}  // namespace

// Needs a > 0. Zero raises the divide-by-zero flag in log and a negative value the invalid flag,
// which Step checks for.
Extended Power(Extended a, Extended b) { return std::exp(b * std::log(a)); }

Extended InteractionComponent(const SimulationState& state, int i, Axis axis,
                              const FormulaSettings& settings) {
  const ParticleTable& t = state.Table;
  Extended sum = 0;
  if (state.SlotCount < 1) return 0;
  for (int j = 1; j <= state.SlotCount; ++j) {
    if (!t.Present[j] || j == i) continue;
    Extended dX = t.X[i] - t.X[j];
    Extended dY = t.Y[i] - t.Y[j];
    Extended dZ = t.Z[i] - t.Z[j];
    Extended r = std::sqrt(dX * dX + dY * dY + dZ * dZ);
    Extended d = axis == Axis::X ? dX : (axis == Axis::Y ? dY : dZ);
    Extended k = PairK(i, j, settings);
    // The factor Power(r, -2) * B * exp(-B / r) is the derivative of exp(-B / r) by r.
    if (settings.Formula == FormulaKind::E) {
      sum = sum + (k * d / r) * Power(r, -2) * t.A[j] * t.B[j] * std::exp(-t.B[j] / r);
    }
    if (settings.Formula == FormulaKind::PE) {
      sum = sum -
            (k * d / r) * Power(r, -2) * t.A[j] * t.B[j] * Power(r, t.B[j] / r) * (1 - std::log(r));
    }
    if (settings.Formula == FormulaKind::PES) {
      Extended g1 = settings.Omit16 ? 0 : T1(r, settings);
      Extended g2 = settings.Omit2 ? 0 : -G(t.B[j], r);
      Extended g3 = settings.Omit35 ? 0 : -G(t.C[j], r) - G(t.D[j], r) - G(t.F[j], r);
      sum = sum + (k * d / r) * t.A[j] * ((g1 + g2) + g3);
    }
  }
  return sum;
}

void Step(SimulationState& state, const StepSettings& settings, std::int32_t& count) {
  ParticleTable& t = state.Table;
  Extended cool = settings.Cool ? 0.99L : 1.0L;
  // Counted before the fault check, so a faulted step advances count but leaves TimeCounter alone.
  count = count + 1;

  // Flags are sticky; one left by earlier arithmetic would pass for a fault of this step.
  std::feclearexcept(FE_ALL_EXCEPT);
  for (int i = 1; i <= state.SlotCount; ++i) {
    if (!t.Present[i]) continue;
    Extended fx = reference::InteractionComponent(state, i, Axis::X, settings.Formula) * state.Dt;
    // The velocity is updated first and then moves the position. With velocity 1, no force, Cool
    // on and Dt 0.005, the slot moves 0.00495.
    t.NextUx[i] = cool * (t.NextUx[i] + fx);
    t.NextX[i] = t.NextX[i] + t.NextUx[i] * state.Dt;
    Extended fy = reference::InteractionComponent(state, i, Axis::Y, settings.Formula) * state.Dt;
    t.NextUy[i] = cool * (t.NextUy[i] + fy);
    t.NextY[i] = t.NextY[i] + t.NextUy[i] * state.Dt;
    Extended fz = reference::InteractionComponent(state, i, Axis::Z, settings.Formula) * state.Dt;
    t.NextUz[i] = cool * (t.NextUz[i] + fz);
    t.NextZ[i] = t.NextZ[i] + t.NextUz[i] * state.Dt;
  }
  int raised = std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
  if (raised) {
    for (int i = 1; i <= state.SlotCount; ++i) {
      if (!t.Present[i]) continue;
      t.NextX[i] = t.X[i];
      t.NextY[i] = t.Y[i];
      t.NextZ[i] = t.Z[i];
      t.NextUx[i] = t.Ux[i];
      t.NextUy[i] = t.Uy[i];
      t.NextUz[i] = t.Uz[i];
    }
    // Two present slots at one point give r = 0, which raises both invalid (0 / 0) and division by
    // zero; the latter is reported.
    throw StepFault(raised & FE_DIVBYZERO ? "Floating point division by zero"
                    : raised & FE_INVALID ? "Invalid floating point operation"
                                          : "Floating point overflow",
                    raised);
  }

  for (int i = 1; i <= state.SlotCount; ++i) {
    if (!t.Present[i]) continue;
    t.X[i] = t.NextX[i];
    t.Ux[i] = t.NextUx[i];
    t.Y[i] = t.NextY[i];
    t.Uy[i] = t.NextUy[i];
    t.Z[i] = t.NextZ[i];
    t.Uz[i] = t.NextUz[i];
    t.DrawX[i] = t.NextX[i];
    t.DrawY[i] = t.NextY[i];
    t.DrawZ[i] = t.NextZ[i];
  }

  if (state.AnnEnabled) {
    for (int i = 1; i <= state.SlotCount; ++i) {
      for (int j = 1; j <= state.SlotCount; ++j) {
        // Only slots of opposite parity annihilate. The test is per axis, not by distance: with
        // AnnDistance 0.02, offsets of 0.019 on all axes qualify at a distance of about 0.033.
        bool oneOdd = (i % 2 == 1) != (j % 2 == 1);
        if (i != j && t.Present[j] && t.Present[i] && oneOdd &&
            std::fabs(t.X[j] - t.X[i]) < state.AnnDistance &&
            std::fabs(t.Y[j] - t.Y[i]) < state.AnnDistance &&
            std::fabs(t.Z[j] - t.Z[i]) < state.AnnDistance) {
          // Clearing both at once keeps either from matching again. If slot 1 is near 2 and 4,
          // then 1 and 2 vanish and 4 stays.
          t.Present[j] = 0;
          t.Present[i] = 0;
        }
      }
    }
  }
  state.TimeCounter = count;
}

}  // namespace orbenza::reference
