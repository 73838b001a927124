#pragma once
// The radial function written once over an arithmetic policy: Plain (the
// operations as they are, faults only raise the flags) and Checked (each
// operation tests the flags and throws FloatingPointError at the first fault).
// Both perform the same operations in the same order, so they give the same
// value whenever there is no fault.

#include <cmath>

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

// 125 * 10^-14, with 10^-14 formed as exp(-14 ln 10) by the library at run time.
Extended Term6Constant();

// a^20 by squaring: ((a^2)^2)^2)^2 * (a^2)^2.
template <typename Ops>
Extended Pow20(Extended a) {
  const Extended a2 = Ops::Mul(a, a);
  const Extended a4 = Ops::Mul(a2, a2);
  const Extended a8 = Ops::Mul(a4, a4);
  const Extended a16 = Ops::Mul(a8, a8);
  return Ops::Mul(a16, a4);
}

// g(P) = p^e, p = (1.029 / P) r, w = 2.5 - p^20, e = w / ((0.1029 / P) r).
template <typename Ops>
Extended G(Extended P, Extended r) {
  const Extended p = Ops::Mul(Ops::Div(law::kP, P), r);
  const Extended lnP = Ops::Ln(p);
  const Extended w = Ops::Sub(law::kW, Pow20<Ops>(p));
  const Extended e = Ops::Div(w, Ops::Mul(Ops::Div(law::kE, P), r));
  return Ops::Exp(Ops::Mul(e, lnP));
}

// term1 + term6 = S s^(-(s^19)) - 125 10^-14 q^(75 / q).
template <typename Ops>
Extended Group16(Extended r, Extended S) {
  const Extended s = Ops::Mul(law::kS, r);
  const Extended lnS = Ops::Ln(s);
  const Extended s19 = Ops::Exp(Ops::Mul(19, lnS));
  const Extended term1 = Ops::Mul(S, Ops::Exp(Ops::Mul(Ops::Neg(s19), lnS)));
  const Extended q = Ops::Mul(law::kQ, r);
  const Extended lnQ = Ops::Ln(q);
  const Extended term6 =
      Ops::Neg(Ops::Mul(Term6Constant(), Ops::Exp(Ops::Mul(Ops::Div(75, q), lnQ))));
  return Ops::Add(term1, term6);
}

template <typename Ops>
Extended Radial(const FormulaSettings& f, const PairParameters& p, Extended r) {
  switch (f.Formula) {
    case FormulaKind::E:
      return Ops::Exp(Ops::Div(Ops::Neg(p.B), r));
    case FormulaKind::PE:
      return Ops::Neg(Ops::Exp(Ops::Mul(Ops::Div(p.B, r), Ops::Ln(r))));
    case FormulaKind::PES:
      break;
  }
  const Extended S = f.TaonMode ? 1.0L : -1.0L;
  const Extended group16 = f.Omit16 ? 0.0L : Group16<Ops>(r, S);
  const Extended group2 = f.Omit2 ? 0.0L : Ops::Neg(G<Ops>(p.B, r));
  Extended group35 = 0;
  if (!f.Omit35) {
    group35 = Ops::Neg(G<Ops>(p.C, r));
    group35 = Ops::Sub(group35, G<Ops>(p.D, r));
    group35 = Ops::Sub(group35, G<Ops>(p.F, r));
  }
  return Ops::Add(Ops::Add(group16, group2), group35);
}

}  // namespace orbenza::analysis::ops
