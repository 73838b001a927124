#pragma once
// The radial function of the law and the pair potential.
//
// The interaction that slot j exerts on slot i at distance r is
// k * (d / r) * A[j] * phi_j'(r), with k the pair sign and d slot i's
// coordinate minus slot j's along the axis; phi_j uses j's parameters:
//   E    phi(r) = exp(-B / r)
//   PE   phi(r) = -r^(B / r)
//   PES  phi(r) = (term1 + term6) + term2 + ((term3 + term4) + term5), where
//        term1 = S * s^(-(s^19)), s = 4.725 r, S the mode sign;
//        term6 = -125 * 10^-14 * q^(75 / q), q = 0.09 r;
//        term2 = -g(B), terms 3 to 5 = -g(C), -g(D), -g(F); g(P) = p^e with
//        p = (1.029 / P) r, w = 2.5 - p^20, e = w / ((0.1029 / P) r).
//        A group switched off ("(1+6)'", "(2)'", "(3-:-5)'") is left out (0).
//        Computed with ln r once (ln s, ln q, ln p as a constant's logarithm
//        plus ln r) and without the terms whose magnitude, known from their
//        exponent, is below 2^-70 of the largest term's (RadialOps.h).
// The pair potential U(r) = -k * A * phi(r), so the interaction is -dU/dr.

#include "analysis/Outcome.h"
#include "dynamics/FormulaSettings.h"
#include "state/DefaultParameters.h"
#include "state/Extended.h"

namespace orbenza::analysis {

// The parameters of the acting slot. The defaults are those of the examples.
struct PairParameters {
  Extended A = kDefaultA, B = kDefaultB, C = kDefaultC, D = kDefaultD, F = kDefaultF;
};

// phi(r) with the parameters `p`. A fault (r = 0, a zero or negative parameter
// of a group that is switched on, overflow) gives the first faulting
// operation's message. The caller's floating-point flags are left as they were.
Outcome<Extended> RadialFunction(const FormulaSettings& settings, const PairParameters& p,
                                 Extended r);

}  // namespace orbenza::analysis
