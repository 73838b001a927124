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
        lnBoundT1_(boundable_ && !formula.Omit16 ? fast::LnBoundT1(dist) : kNoBound) {}

  // T1, evaluated at most once for the pair.
  Extended T1() {
    if (!haveT1_) t1_ = GroupT1(dist_, ModeSign(f_), pesConstant_);
    haveT1_ = true;
    return t1_;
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
                                 ? LnBoundT3(terms_ + base + 1, dist_, lnR_)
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
      g_[k] = same >= 0 ? g_[same] : fast::G(*terms_[k], dist_, inv2_);
      have_[k] = true;
    }
    return g_[k];
  }

  // T3 = (-G(C) - G(D)) - G(F); a G too small to change the difference so far
  // is left out.
  Extended GroupT3(int base) {
    Extended sum = -G(base + 1);
    for (int k = 2; k < 4; ++k) {
      const bool skip = boundable_ && std::isfinite(sum) && sum != 0 && !have_[base + k] &&
                        Negligible(LnBoundG(*terms_[base + k], dist_, lnR_), sum);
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
  const double lnBoundT1_;
  bool haveT1_ = false;
  Extended t1_ = 0;
  Extended g_[8];
  bool have_[8] = {};
};

}  // namespace orbenza::fast
