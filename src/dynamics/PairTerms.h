#pragma once
// The parts of the law that the fast step computes once and reuses, each
// formed with exactly the operations, operands and order of the written law:
// Power(a, b) is exp(b * ln a), and a logarithm reused for several powers of the
// same base is the very value each Power would have taken.

#include <cmath>

#include "dynamics/LawConstants.h"
#include "state/Extended.h"

namespace orbenza::fast {

// Two parameter values give the same terms: equal and of the same sign (so
// 0 and -0 differ).
inline bool SameParameter(Extended a, Extended b) {
  return a == b && std::signbit(a) == std::signbit(b);
}

// Per-parameter values of the acting slot for G(P).
struct ParamTerms {
  Extended ratioP;     // 1.029 / P
  Extended ratioE;     // 0.1029 / P
  Extended ratioEInv;  // Power(0.1029 / P, -1)
  Extended ratioK;     // 205.8 / P
};

inline ParamTerms MakeParamTerms(Extended P) {
  ParamTerms t;
  t.ratioP = law::kP / P;
  t.ratioE = law::kE / P;
  t.ratioEInv = std::exp(-1.0L * std::log(t.ratioE));
  t.ratioK = law::kK / P;
  return t;
}

// G(P) at distance r, with rInv2 = Power(r, -2).
inline Extended G(const ParamTerms& t, Extended r, Extended rInv2) {
  const Extended p = t.ratioP * r;
  const Extended lnP = std::log(p);
  const Extended w = law::kW - std::exp(20.0L * lnP);
  const Extended e = std::exp(-1.0L * std::log(t.ratioE * r)) * w;
  const Extended pe = std::exp(e * lnP);
  const Extended left = (1.0L - lnP) * w * rInv2 * t.ratioEInv;
  const Extended right = lnP * std::exp(18.0L * lnP) * t.ratioK;
  return pe * (left - right);
}

// Group (1+6)' at distance r; S = ModeSign, constant = Power(10, -14) * 125 * 0.09 * 75.
inline Extended GroupT1(Extended r, Extended S, Extended constant) {
  const Extended s = law::kS * r;
  const Extended q = law::kQ * r;
  const Extended lnS = std::log(s);
  // For ln s >= 0.7, s^(-(s^19)) = exp(-(s^19) ln s) with an argument below
  // -400000 is exactly +0 and s^18 is finite and positive (ln s < 578), so the
  // first product is a zero whose sign is that of its other factors.
  const bool firstIsZero = lnS >= 0.7L && lnS < 578.0L;
  const Extended first = firstIsZero ? -S * law::kS * (19.0L * lnS + 1.0L) * 0.0L
                                     : -S * law::kS * std::exp(18.0L * lnS) * (19.0L * lnS + 1.0L) *
                                           std::exp(-std::exp(19.0L * lnS) * lnS);
  const Extended lnQ = std::log(q);
  const Extended qInv = std::exp(-1.0L * lnQ);
  const Extended second =
      constant * std::exp(-2.0L * lnQ) * (1.0L - lnQ) * std::exp(qInv * 75.0L * lnQ);
  return first - second;
}

}  // namespace orbenza::fast
