#pragma once
// Upper bounds, as natural logarithms, of the magnitude of PES terms, computed
// cheaply in double precision with a generous margin. A term whose bound lies
// below a quarter of the last place of the value it is added to cannot change
// that sum by rounding to nearest, so the fast step may leave it out; it does so
// only for distances and parameters where the omitted evaluation provably
// raises no fault either. Infinity means "no bound": evaluate the term.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "dynamics/PairTerms.h"
#include "state/Extended.h"

namespace orbenza::fast {

inline constexpr double kNoBound = std::numeric_limits<double>::infinity();

inline constexpr double kLn2 = 0.6931471805599453;
inline constexpr double kLn3 = 1.0986122886681098;
inline constexpr double kLn10 = 2.302585092994046;
inline constexpr double kLn200 = 5.298317366548036;

// Distances for which G and the group (1+6)' evaluate without any fault (for
// G also given a positive, finite parameter) and the first product of (1+6)'
// is an exact zero.
inline bool BoundableDistance(Extended r) { return r >= 0.5L && r <= 1e100L; }

// std::ilogb(x), read from the 80-bit format for a normal number (biased
// exponent neither 0 nor all ones, integer bit set), else the library's: the
// step asks for it once or more per pair.
inline int BinaryExponent(Extended x) {
  static_assert(std::numeric_limits<Extended>::digits == 64, "80-bit extended precision");
  std::uint64_t significand;
  std::uint16_t signExponent;
  std::memcpy(&significand, &x, 8);
  std::memcpy(&signExponent, reinterpret_cast<const char*>(&x) + 8, 2);
  const int biased = signExponent & 0x7fff;
  if (biased != 0 && biased != 0x7fff && (significand >> 63) != 0) return biased - 16383;
  return std::ilogb(x);
}

// ln of a quarter of the last place of a finite non-zero x, less a margin of
// two more bits.
inline double LnQuarterUlp(Extended x) {
  return (static_cast<double>(BinaryExponent(x)) - 63.0 - 4.0) * kLn2;
}

inline bool Negligible(double lnBound, Extended sum) {
  return std::isfinite(sum) && sum != 0 && lnBound < LnQuarterUlp(sum);
}

// |T1| at a boundable distance: the first product is zero, so |T1| is the
// second product, 1.125e-11 * q^-2 * |1 - ln q| * q^(75/q).
// `q` is 0.09 * double(r) and `lnQ` std::log(q), shared with LnBoundTerm6.
inline double LnBoundT1(double q, double lnQ) {
  const double lnC = -25.4;  // ln(10^-14 * 125 * 0.09 * 75) = -25.498, rounded up
  const double exponent = 75.0 / q * lnQ;
  const double slack = 1e-6 * std::fabs(exponent) + 1.0;
  return lnC - 2.0 * lnQ + std::log(std::fabs(1.0 - lnQ) + 1e-9) + exponent + slack;
}

// |125 * 10^-14 * q^(75/q)|, the radial function's term 6, at a boundable distance.
inline double LnBoundTerm6(double q, double lnQ) {
  const double lnC = -27.4;  // ln(125 * 10^-14) = -27.408, rounded up
  const double exponent = 75.0 / q * lnQ;
  return lnC + exponent + 1e-6 * std::fabs(exponent) + 1.0;
}

// Bounds of the parts of G(P) at a boundable distance: ln p, ln |w|, ln |ln p|
// and ln |p^e|; `bounded` is false where there is no bound.
struct GBounds {
  bool bounded = false;
  double lnP = 0, lnW = 0, lnAbsLnP = 0, lnPe = 0;
};

inline GBounds BoundsOfG(const ParamTerms& t, Extended r) {
  GBounds b;
  const auto positive = [](Extended v) { return std::isfinite(v) && v > 0; };
  if (!positive(t.ratioP) || !positive(t.ratioE) || !positive(t.ratioEInv) || !positive(t.ratioK))
    return b;
  const Extended p = t.ratioP * r;
  if (!(p > 1e-300L && p < 1e300L)) return b;
  const double lnP = std::log(static_cast<double>(p));
  if (std::fabs(lnP) > 300.0) return b;
  // ln |w| and the sign of w = 2.5 - p^20.
  double lnW;
  double signW;
  if (20.0 * lnP < 700.0) {
    const double w = 2.5 - std::exp(20.0 * lnP);
    if (std::fabs(w) < 1e-3) return b;
    lnW = std::log(std::fabs(w));
    signW = w > 0 ? 1.0 : -1.0;
  } else {
    lnW = 20.0 * lnP;
    signW = -1.0;
  }
  // e = ((0.1029 / P) r)^-1 w, and (0.1029 / P) r is p / 10 to 1e-18.
  const double lnAbsE = kLn10 - lnP + lnW;
  // |ln p| bounded above, allowing for the rounding of p to double.
  const double lnAbsLnP = std::log(std::fabs(lnP) + 1e-15);
  double lnPe;  // ln p^e = e ln p, bounded above
  if (lnAbsE + lnAbsLnP > 700.0) {
    if (signW * lnP > 0 || std::fabs(lnP) < 1e-10) return b;
    lnPe = -1e300;
  } else {
    const double magnitude = std::exp(lnAbsE + lnAbsLnP);
    if (std::fabs(lnP) < 1e-10 || signW * lnP > 0) {
      lnPe = magnitude * (1 + 1e-6) + 1e-9;
    } else {
      lnPe = -magnitude * (1 - 1e-6) + 1e-9;
    }
  }
  b = {true, lnP, lnW, lnAbsLnP, lnPe};
  return b;
}

// |G(P)| at a boundable distance r (lnR = ln r), from BoundsOfG at r.
inline double LnBoundG(const GBounds& b, double lnR) {
  if (!b.bounded) return kNoBound;
  const double lnP = b.lnP, lnW = b.lnW, lnAbsLnP = b.lnAbsLnP, lnPe = b.lnPe;
  // left = (1 - ln p) w r^-2 (0.1029/P)^-1, with (0.1029/P)^-1 = 10 r / p;
  // right = ln p p^18 (205.8 / P), with 205.8 / P = 200 p / r.
  const double lnLeft = std::log(std::fabs(1.0 - lnP) + 1e-9) + lnW - 2.0 * lnR + kLn10 - lnP + lnR;
  const double lnRight = lnAbsLnP + 18.0 * lnP + kLn200 + lnP - lnR;
  return lnPe + kLn2 + std::fmax(lnLeft, lnRight) + 1.0;
}

inline double LnBoundG(const ParamTerms& t, Extended r, double lnR) {
  return LnBoundG(BoundsOfG(t, r), lnR);
}

}  // namespace orbenza::fast
