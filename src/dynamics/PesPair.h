#pragma once
// The PES terms of one pair of slots, each evaluated on demand and at most
// once: T1 (which depends on the distance and the mode only) and G of each of
// the up to eight parameters (B, C, D, F of j, then of i), a G being shared by
// parameters of the same value. Used by the step engine only.

#include <cmath>

#include "dynamics/Interaction.h"
#include "dynamics/PairTerms.h"
#include "dynamics/TermBounds.h"

namespace orbenza::fast {

class PesPair {
 public:
  // values[k] and terms[k]: B, C, D, F of j, then of i. `dist` > 0. Evaluates
  // Power(dist, -2) and the bounds of the terms at once.
  PesPair(const FormulaSettings& formula, Extended dist, Extended pesConstant,
          const Extended (&values)[8], const ParamTerms* const (&terms)[8])
      : f_(formula),
        dist_(dist),
        pesConstant_(pesConstant),
        values_(values),
        terms_(terms),
        inv2_(std::exp(-2.0L * std::log(dist))),
        boundable_(BoundableDistance(dist)),
        lnR_(boundable_ ? std::log(static_cast<double>(dist)) : 0.0),
        q_(0.09 * static_cast<double>(dist)),
        lnQ_(boundable_ && !formula.Omit16 ? std::log(q_) : 0.0),
        lnBoundT1_(boundable_ && !formula.Omit16 ? fast::LnBoundT1(q_, lnQ_) : kNoBound) {}

  // T1, evaluated at most once for the pair.
  Extended T1() {
    if (!haveT1_) t1_ = GroupT1(dist_, ModeSign(f_), pesConstant_, t1Powers_);
    haveT1_ = true;
    return t1_;
  }

  // The radial function phi for one direction (base 0: j's parameters, 4:
  // i's), (term1 + term6) + term2 + ((term3 + term4) + term5) with term1 =
  // S s^(-(s^19)), term6 = -term6Constant q^(75/q) and terms 2 to 5 -g(B),
  // -g(C), -g(D), -g(F), a group switched off counting 0. Reuses the powers
  // that Sum(base) evaluated (call it first); of the terms it left out,
  // evaluates those that can matter beside the largest one and leaves out the
  // others. Faults of the terms evaluated here only are the caller's to
  // separate from the step's.
  Extended Phi(int base, Extended term6Constant) {
    // The largest magnitude of a term known so far and ln of a quarter of its
    // last place: a term whose bound lies below that is left out (none while
    // no term is known).
    Extended largest = 0;
    double lnQuarterUlp = 0;
    const auto note = [&](Extended v) {
      const Extended magnitude = std::fabs(v);
      if (std::isfinite(v) && magnitude > largest) {
        largest = magnitude;
        lnQuarterUlp = LnQuarterUlp(magnitude);
      }
    };
    const auto negligible = [&](double lnBound) { return largest != 0 && lnBound < lnQuarterUlp; };
    Extended g[4] = {0, 0, 0, 0};
    const bool used[4] = {!f_.Omit2, !f_.Omit35, !f_.Omit35, !f_.Omit35};
    for (int k = 0; k < 4; ++k)
      if (used[k] && havePe_[base + k]) note(g[k] = pe_[base + k]);
    if (!f_.Omit16 && haveT1_) {
      note(t1Powers_.sPower);
      note(term6Constant * t1Powers_.qPower);
    }
    for (int k = 0; k < 4; ++k) {
      if (!used[k] || havePe_[base + k]) continue;
      const bool left = boundable_ && Bounds(base + k).bounded && negligible(Bounds(base + k).lnPe);
      g[k] = left ? 0.0L : PowerOf(base + k);
      note(g[k]);
    }
    Extended group16 = 0;
    if (!f_.Omit16) {
      // At a boundable distance s^(-(s^19)) is +0 (see GroupT1).
      if (!haveT1_ && !(boundable_ && negligible(LnBoundTerm6(q_, lnQ_)))) T1();
      const Extended term1 = ModeSign(f_) * (haveT1_ ? t1Powers_.sPower : 0.0L);
      const Extended term6 = -(term6Constant * (haveT1_ ? t1Powers_.qPower : 0.0L));
      group16 = term1 + term6;
    }
    const Extended group2 = used[0] ? -g[0] : 0.0L;
    Extended group35 = 0;
    if (!f_.Omit35) group35 = (-g[1] - g[2]) - g[3];
    return (group16 + group2) + group35;
  }

  // The sum of the groups for one direction: base 0 for j acting on i, 4 for
  // i acting on j. Terms too small to change the sum are left out.
  Extended Sum(int base) {
    const Extended T2 = f_.Omit2 ? 0.0L : -G(base);
    if (T2 == 0) {
      // The sum is decided by T3; T1 + T2 is T1 or a zero.
      Extended T3 = 0;
      if (!f_.Omit35) T3 = GroupT3(base);
      if (f_.Omit16 || !Negligible(lnBoundT1_, T3)) return ((f_.Omit16 ? 0.0L : T1()) + T2) + T3;
      return T2 + T3;
    }
    const Extended sum12 = (f_.Omit16 || Negligible(lnBoundT1_, T2))
                               ? (f_.Omit16 ? 0.0L + T2 : T2)
                               : T1() + T2;
    if (f_.Omit35) return sum12 + 0.0L;
    const double lnBoundT3 = boundable_ && std::isfinite(sum12) && sum12 != 0
                                 ? LnBoundT3Of(base)
                                 : kNoBound;
    if (Negligible(lnBoundT3, sum12)) return sum12;
    return sum12 + GroupT3(base);
  }

 private:
  // G of parameter k, once per distinct parameter value.
  Extended G(int k) {
    if (!have_[k]) {
      int same = -1;
      for (int m = 0; m < 8 && same < 0; ++m)
        if (m != k && have_[m] && SameParameter(values_[m], values_[k])) same = m;
      if (same >= 0) {
        g_[k] = g_[same];
        pe_[k] = pe_[same];
      } else {
        g_[k] = fast::G(*terms_[k], dist_, inv2_, pe_[k]);
      }
      have_[k] = true;
      havePe_[k] = true;
    }
    return g_[k];
  }

  // BoundsOfG of parameter k at the pair's distance, computed once.
  const GBounds& Bounds(int k) {
    if (!haveBounds_[k]) {
      int same = -1;
      for (int m = 0; m < 8 && same < 0; ++m)
        if (m != k && haveBounds_[m] && SameParameter(values_[m], values_[k])) same = m;
      bounds_[k] = same >= 0 ? bounds_[same] : BoundsOfG(*terms_[k], dist_);
      haveBounds_[k] = true;
    }
    return bounds_[k];
  }

  // |T3| = |G(C) + G(D) + G(F)| of the direction `base`, bounded by three
  // times the largest |G|.
  double LnBoundT3Of(int base) {
    double largest = -kNoBound;
    for (int k = 1; k < 4; ++k) largest = std::fmax(largest, LnBoundG(Bounds(base + k), lnR_));
    return kLn3 + largest;
  }

  // g of parameter k = p^e, from G when that was evaluated, else on its own.
  Extended PowerOf(int k) {
    if (!havePe_[k]) {
      int same = -1;
      for (int m = 0; m < 8 && same < 0; ++m)
        if (m != k && havePe_[m] && SameParameter(values_[m], values_[k])) same = m;
      pe_[k] = same >= 0 ? pe_[same] : fast::Pe(*terms_[k], dist_).pe;
      havePe_[k] = true;
    }
    return pe_[k];
  }


  // T3 = (-G(C) - G(D)) - G(F); a G too small to change the difference so far
  // is left out.
  Extended GroupT3(int base) {
    Extended sum = -G(base + 1);
    for (int k = 2; k < 4; ++k) {
      const bool skip = boundable_ && std::isfinite(sum) && sum != 0 && !have_[base + k] &&
                        Negligible(LnBoundG(Bounds(base + k), lnR_), sum);
      if (!skip) sum = sum - G(base + k);
    }
    return sum;
  }

  const FormulaSettings& f_;
  const Extended dist_;
  const Extended pesConstant_;
  const Extended (&values_)[8];
  const ParamTerms* const (&terms_)[8];
  const Extended inv2_;  // Power(dist, -2)
  const bool boundable_;
  const double lnR_;
  const double q_, lnQ_;  // 0.09 r and its logarithm, in double, for the bounds
  const double lnBoundT1_;
  bool haveT1_ = false;
  Extended t1_ = 0;
  T1Powers t1Powers_;
  Extended g_[8];
  bool have_[8] = {};
  Extended pe_[8];
  bool havePe_[8] = {};
  GBounds bounds_[8];
  bool haveBounds_[8] = {};
};

}  // namespace orbenza::fast
