#pragma once
// The radial function written once over an arithmetic policy: Plain (the
// operations as they are, faults only raise the flags) and Checked (each
// operation tests the flags and throws FloatingPointError at the first fault).
// Both perform the same operations in the same order, so they give the same
// value whenever there is no fault.

#include <cmath>
#include <limits>

#include "analysis/Radial.h"
#include "dynamics/CheckedArithmetic.h"
#include "dynamics/LawConstants.h"

namespace orbenza::analysis::ops {

struct Plain {
  static Extended Add(Extended a, Extended b) { return a + b; }
  static Extended Sub(Extended a, Extended b) { return a - b; }
  static Extended Mul(Extended a, Extended b) { return a * b; }
  static Extended Div(Extended a, Extended b) { return a / b; }
  static Extended Neg(Extended a) { return -a; }
  static Extended Sqrt(Extended a) { return std::sqrt(a); }
  static Extended Ln(Extended a) { return std::log(a); }
  static Extended Exp(Extended a) { return std::exp(a); }
};

struct Checked {
  static Extended Add(Extended a, Extended b) { return checked::Add(a, b); }
  static Extended Sub(Extended a, Extended b) { return checked::Sub(a, b); }
  static Extended Mul(Extended a, Extended b) { return checked::Mul(a, b); }
  static Extended Div(Extended a, Extended b) { return checked::Div(a, b); }
  static Extended Neg(Extended a) { return checked::Neg(a); }
  static Extended Sqrt(Extended a) { return checked::Sqrt(a); }
  static Extended Ln(Extended a) { return checked::Ln(a); }
  static Extended Exp(Extended a) { return checked::Exp(a); }
};

// 125 * 10^-14, with 10^-14 formed as exp(-14 ln 10) by the library at run
// time, and the logarithms ln(125 * 10^-14), ln 4.725 and ln 0.09.
Extended Term6Constant();
Extended LnTerm6Constant();
Extended LnKS();
Extended LnKQ();

// a^20 by squaring: ((a^2)^2)^2)^2 * (a^2)^2.
template <typename Ops>
Extended Pow20(Extended a) {
  const Extended a2 = Ops::Mul(a, a);
  const Extended a4 = Ops::Mul(a2, a2);
  const Extended a8 = Ops::Mul(a4, a4);
  const Extended a16 = Ops::Mul(a8, a8);
  return Ops::Mul(a16, a4);
}

// What phi needs of the acting slot's parameters, for the groups in use.
struct RadialParams {
  Extended B = 0;             // E and PE
  bool Used[4] = {};          // PES: B, C, D, F enter (their group is on)
  Extended RatioP[4] = {};    // 1.029 / P
  Extended LnRatioP[4] = {};  // ln(1.029 / P)
  Extended RatioE[4] = {};    // 0.1029 / P
};

template <typename Ops>
RadialParams Prepare(const FormulaSettings& f, const PairParameters& p) {
  RadialParams r;
  r.B = p.B;
  if (f.Formula != FormulaKind::PES) return r;
  const Extended values[4] = {p.B, p.C, p.D, p.F};
  const bool used[4] = {!f.Omit2, !f.Omit35, !f.Omit35, !f.Omit35};
  for (int k = 0; k < 4; ++k) {
    r.Used[k] = used[k];
    if (!used[k]) continue;
    r.RatioP[k] = Ops::Div(law::kP, values[k]);
    r.LnRatioP[k] = Ops::Ln(r.RatioP[k]);
    r.RatioE[k] = Ops::Div(law::kE, values[k]);
  }
  return r;
}

// Below this exponent exp gives +0 (the smallest subnormal is e^-11398.8).
inline constexpr Extended kExpZero = -11500;
// Terms whose magnitude is below e^-48.5 (about 2^-70) times the largest term
// of phi are left out: they cannot change the sum beyond its last bit.
inline constexpr Extended kNegligible = 48.5L;

// phi under PES. Each term is exp(a) times a constant, and its exponent a is
// found first (ln r once per pair, ln p = ln(1.029 / P) + ln r); the terms
// whose magnitude, known from a, is negligible beside the largest are left out
// before any exp is taken. Summed as (term1 + term6) + term2 + ((term3 +
// term4) + term5), a term left out or switched off counting as 0.
template <typename Ops>
Extended RadialPes(const FormulaSettings& f, const RadialParams& prm, Extended r) {
  const Extended lnR = Ops::Ln(r);
  // Exponents and log-magnitudes; nothing where a term is known to be 0.
  Extended exponent[6] = {};
  Extended magnitude[6];
  bool have[6] = {};
  // 0: term1, 1: term6, 2..5: g(B), g(C), g(D), g(F).
  bool term1Zero = true;
  if (!f.Omit16) {
    const Extended lnS = Ops::Add(LnKS(), lnR);
    // For 0.7 <= ln s < 578, s^19 ln s exceeds 400000 and s^19 is finite:
    // s^(-(s^19)) is +0.
    if (!(lnS >= 0.7L && lnS < 578.0L)) {
      const Extended s19 = Ops::Exp(Ops::Mul(19, lnS));
      exponent[0] = Ops::Mul(Ops::Neg(s19), lnS);
      magnitude[0] = exponent[0];
      have[0] = true;
      term1Zero = false;
    }
    const Extended q = Ops::Mul(law::kQ, r);
    const Extended lnQ = Ops::Add(LnKQ(), lnR);
    exponent[1] = Ops::Mul(Ops::Div(75, q), lnQ);
    magnitude[1] = exponent[1] + LnTerm6Constant();
    have[1] = true;
  }
  for (int k = 0; k < 4; ++k) {
    if (!prm.Used[k]) continue;
    const Extended p = Ops::Mul(prm.RatioP[k], r);
    const Extended lnP = Ops::Add(prm.LnRatioP[k], lnR);
    const Extended w = Ops::Sub(law::kW, Pow20<Ops>(p));
    const Extended e = Ops::Div(w, Ops::Mul(prm.RatioE[k], r));
    exponent[2 + k] = Ops::Mul(e, lnP);
    magnitude[2 + k] = exponent[2 + k];
    have[2 + k] = true;
  }
  Extended largest = -std::numeric_limits<Extended>::infinity();
  bool unordered = false;
  for (int t = 0; t < 6; ++t) {
    if (!have[t]) continue;
    if (std::isnan(magnitude[t])) unordered = true;
    if (magnitude[t] > largest) largest = magnitude[t];
  }
  const auto value = [&](int t) -> Extended {
    if (!have[t]) return 0;
    if (!unordered && (magnitude[t] < largest - kNegligible || exponent[t] < kExpZero)) return 0;
    return Ops::Exp(exponent[t]);
  };
  const Extended S = f.TaonMode ? 1.0L : -1.0L;
  Extended group16 = 0;
  if (!f.Omit16) {
    const Extended term1 = Ops::Mul(S, term1Zero ? 0.0L : value(0));
    const Extended term6 = Ops::Neg(Ops::Mul(Term6Constant(), value(1)));
    group16 = Ops::Add(term1, term6);
  }
  const Extended group2 = prm.Used[0] ? Ops::Neg(value(2)) : 0.0L;
  Extended group35 = 0;
  if (!f.Omit35) {
    group35 = Ops::Neg(value(3));
    group35 = Ops::Sub(group35, value(4));
    group35 = Ops::Sub(group35, value(5));
  }
  return Ops::Add(Ops::Add(group16, group2), group35);
}

template <typename Ops>
Extended Radial(const FormulaSettings& f, const RadialParams& prm, Extended r) {
  switch (f.Formula) {
    case FormulaKind::E:
      return Ops::Exp(Ops::Div(Ops::Neg(prm.B), r));
    case FormulaKind::PE:
      return Ops::Neg(Ops::Exp(Ops::Mul(Ops::Div(prm.B, r), Ops::Ln(r))));
    case FormulaKind::PES:
      break;
  }
  return RadialPes<Ops>(f, prm, r);
}

}  // namespace orbenza::analysis::ops
