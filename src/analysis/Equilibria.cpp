#include "analysis/Equilibria.h"

#include <cmath>

namespace orbenza::analysis {

namespace {

// -1, 0 or +1; nothing for NaN.
std::optional<int> SignOf(Extended v) {
  if (std::isnan(v)) return std::nullopt;
  return v > 0 ? 1 : v < 0 ? -1 : 0;
}

struct Sample {
  Extended R;
  Extended Value;
  int Sign;
};

// The sign of the interaction at r, or nothing for a fault (the first of the
// search is kept) or NaN.
std::optional<int> SignAt(PairLaw& law, Extended r, Extended& value, EquilibriumSearch& search) {
  const Outcome<Extended> v = law.Interaction(r);
  if (!v.Ok()) {
    if (!search.FaultAt) {
      search.FaultAt = r;
      search.Fault = v.Fault;
    }
    return std::nullopt;
  }
  value = *v.Value;
  return SignOf(value);
}

EquilibriumKind KindOf(int signBelow) {
  return signBelow > 0 ? EquilibriumKind::Stable : EquilibriumKind::Unstable;
}

// Narrows [below, above], whose interactions have the nonzero opposite signs,
// to two adjacent extended values; nothing when an evaluation between fails.
std::optional<Equilibrium> Bisect(PairLaw& law, Sample below, Sample above, EquilibriumSearch& search) {
  const EquilibriumKind kind = KindOf(below.Sign);
  for (;;) {
    const Extended mid = below.R + (above.R - below.R) / 2;
    if (!(mid > below.R && mid < above.R)) break;
    Extended value = 0;
    const std::optional<int> sign = SignAt(law, mid, value, search);
    if (!sign) return std::nullopt;
    if (*sign == 0) return Equilibrium{mid, mid, mid, kind};
    (*sign == below.Sign ? below : above) = {mid, value, *sign};
  }
  const Extended r = std::fabs(above.Value) < std::fabs(below.Value) ? above.R : below.R;
  return Equilibrium{below.R, above.R, r, kind};
}

}  // namespace

const char* KindName(EquilibriumKind kind) {
  return kind == EquilibriumKind::Stable ? "stable" : "unstable";
}

EquilibriumSearch FindEquilibria(PairLaw& law, const std::vector<Extended>& grid) {
  EquilibriumSearch search;
  std::optional<Sample> last;       // the last sample with a nonzero sign
  bool zeroSeen = false;            // an exact zero since then, first at zeroAt
  Extended zeroAt = 0;
  for (Extended r : grid) {
    Extended value = 0;
    const std::optional<int> sign = SignAt(law, r, value, search);
    if (!sign) {
      last.reset();
      zeroSeen = false;
      continue;
    }
    if (*sign == 0) {
      if (!zeroSeen) zeroAt = r;
      zeroSeen = true;
      continue;
    }
    const Sample here{r, value, *sign};
    if (last && last->Sign != here.Sign) {
      if (zeroSeen) {
        search.Found.push_back({zeroAt, zeroAt, zeroAt, KindOf(last->Sign)});
      } else {
        if (auto found = Bisect(law, *last, here, search)) search.Found.push_back(*found);
      }
    }
    last = here;
    zeroSeen = false;
  }
  return search;
}

}  // namespace orbenza::analysis
