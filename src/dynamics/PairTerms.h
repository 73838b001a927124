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

// g(P) = p^e at distance r and the parts of it that G(P) reuses.
struct PowerTerm {
  Extended lnP;  // ln p
  Extended w;    // 2.5 - p^20
  Extended pe;   // p^e
};

inline PowerTerm Pe(const ParamTerms& t, Extended r) {
  const Extended p = t.ratioP * r;
  const Extended lnP = std::log(p);
  const Extended w = law::kW - std::exp(20.0L * lnP);
  const Extended e = std::exp(-1.0L * std::log(t.ratioE * r)) * w;
  return {lnP, w, std::exp(e * lnP)};
}

// G(P) at distance r, with rInv2 = Power(r, -2); `pe` receives g(P) = p^e.
inline Extended G(const ParamTerms& t, Extended r, Extended rInv2, Extended& pe) {
  const PowerTerm g = Pe(t, r);
  pe = g.pe;
  const Extended left = (1.0L - g.lnP) * g.w * rInv2 * t.ratioEInv;
  const Extended right = g.lnP * std::exp(18.0L * g.lnP) * t.ratioK;
  return g.pe * (left - right);
}

inline Extended G(const ParamTerms& t, Extended r, Extended rInv2) {
  Extended pe;
  return G(t, r, rInv2, pe);
}

// The two powers of the radial function's terms 1 and 6 that (1+6)' holds.
struct T1Powers {
  Extended sPower = 0;  // s^(-(s^19))
  Extended qPower = 0;  // q^(75/q)
};

// Group (1+6)' at distance r; S = ModeSign, constant = Power(10, -14) * 125 * 0.09 * 75;
// `powers` receives s^(-(s^19)) and q^(75/q).
inline Extended GroupT1(Extended r, Extended S, Extended constant, T1Powers& powers) {
  const Extended s = law::kS * r;
  const Extended q = law::kQ * r;
  const Extended lnS = std::log(s);
  // For ln s >= 0.7, s^(-(s^19)) = exp(-(s^19) ln s) with an argument below
  // -400000 is exactly +0 and s^18 is finite and positive (ln s < 578), so the
  // first product is a zero whose sign is that of its other factors.
  const bool firstIsZero = lnS >= 0.7L && lnS < 578.0L;
  powers.sPower = firstIsZero ? 0.0L : std::exp(-std::exp(19.0L * lnS) * lnS);
  const Extended first = firstIsZero ? -S * law::kS * (19.0L * lnS + 1.0L) * 0.0L
                                     : -S * law::kS * std::exp(18.0L * lnS) * (19.0L * lnS + 1.0L) *
                                           powers.sPower;
  const Extended lnQ = std::log(q);
  const Extended qInv = std::exp(-1.0L * lnQ);
  powers.qPower = std::exp(qInv * 75.0L * lnQ);
  const Extended second = constant * std::exp(-2.0L * lnQ) * (1.0L - lnQ) * powers.qPower;
  return first - second;
}

inline Extended GroupT1(Extended r, Extended S, Extended constant) {
  T1Powers powers;
  return GroupT1(r, S, constant, powers);
}

}  // namespace orbenza::fast
