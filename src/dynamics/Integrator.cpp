/*
 * Maps a scheme to its name and to its kick and drift fractions. Euler keeps zero stages and zero
 * coefficients, since they describe the other schemes only.
 */
#include "dynamics/Integrator.h"

#include <cmath>

#include "dynamics/FaultFlags.h"

namespace orbenza {

const char* IntegratorName(Integrator scheme) {
  switch (scheme) {
    case Integrator::Euler:
      return "euler";
    case Integrator::Leapfrog:
      return "leapfrog";
    case Integrator::Yoshida4:
      return "yoshida4";
  }
  return "euler";
}

SchemeCoefficients CoefficientsOf(Integrator scheme) {
  SchemeCoefficients c;
  switch (scheme) {
    case Integrator::Euler:
      break;
    case Integrator::Leapfrog:
      c.Stages = 1;
      c.Kick[0] = c.Kick[1] = 0.5L;
      c.Drift[0] = 1;
      break;
    case Integrator::Yoshida4: {
      FlagScope scope;  // the constants' inexact results leave the caller's flags alone
      volatile Extended two = 2;
      const Extended cubeRoot = std::cbrt(static_cast<Extended>(two));
      const Extended w1 = 1 / (2 - cubeRoot);
      // With w1 about 1.3512, w0 is about -1.7024, so the middle drift runs backwards; the three
      // drifts add up to 1, as do the four kicks.
      const Extended w0 = 1 - 2 * w1;
      c.Stages = 3;
      c.Drift[0] = w1;
      c.Drift[1] = w0;
      c.Drift[2] = w1;
      c.Kick[0] = w1 / 2;
      c.Kick[1] = (w1 + w0) / 2;
      c.Kick[2] = (w0 + w1) / 2;
      c.Kick[3] = w1 / 2;
      break;
    }
  }
  return c;
}

}  // namespace orbenza
