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
    const Outcome<Extended> v = law.Interaction(mid);
    const std::optional<int> sign = v.Ok() ? SignOf(*v.Value) : std::nullopt;
    if (!sign) {
      if (!v.Ok() && !search.FaultAt) {
        search.FaultAt = mid;
        search.Fault = v.Fault;
      }
      return std::nullopt;
    }
    if (*sign == 0) return Equilibrium{mid, mid, mid, kind};
    (*sign == below.Sign ? below : above) = {mid, *v.Value, *sign};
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
    const Outcome<Extended> v = law.Interaction(r);
    const std::optional<int> sign = v.Ok() ? SignOf(*v.Value) : std::nullopt;
    if (!sign) {
      if (!v.Ok() && !search.FaultAt) {
        search.FaultAt = r;
        search.Fault = v.Fault;
      }
      last.reset();
      zeroSeen = false;
      continue;
    }
    if (*sign == 0) {
      if (!zeroSeen) zeroAt = r;
      zeroSeen = true;
      continue;
    }
    const Sample here{r, *v.Value, *sign};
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
