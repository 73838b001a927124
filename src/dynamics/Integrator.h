#pragma once
// The integration scheme of a step.

#include "state/Extended.h"

namespace orbenza {

// Euler: the velocity first (u + a(x)·Dt, times Cool), then the position with
// the new velocity (x + u·Dt): semi-implicit Euler, symplectic, first order;
// the default everywhere.
// Leapfrog: kick-drift-kick velocity Verlet (u + a(x)·Dt/2, x + u·Dt,
// u + a(x')·Dt/2, then times Cool): second order, one new evaluation of the
// law per step, the last one being kept for the next step.
// Yoshida4: the fourth-order composition of three leapfrog steps of
// w1·Dt, w0·Dt, w1·Dt (w1 = 1/(2 - 2^(1/3)), w0 = 1 - 2·w1), with the
// neighbouring kicks merged: three new evaluations per step.
enum class Integrator { Euler, Leapfrog, Yoshida4 };

// "euler", "leapfrog", "yoshida4".
const char* IntegratorName(Integrator scheme);

// The coefficients of a scheme other than Euler, as fractions of Dt: the
// kicks K[0..Stages] and the drifts D[0..Stages-1], applied K0 D0 K1 D1 ... K_last.
struct SchemeCoefficients {
  int Stages = 0;  // drifts (and new evaluations) per step
  Extended Kick[4] = {};
  Extended Drift[3] = {};
};
SchemeCoefficients CoefficientsOf(Integrator scheme);

}  // namespace orbenza
