#pragma once
// A symmetric logarithmic scale for plotting values of both signs that span
// many decades, also beyond the range of double (the PES groups reach 1e-880):
// y -> sign(y) * log10(1 + |y| / Threshold), linear near zero and logarithmic
// beyond Threshold. The mapping is taken in extended precision; what it gives
// is a moderate number that a plot holds as a double.

#include <string>
#include <vector>

#include "state/Extended.h"

namespace orbenza {

struct AxisTick {
  double Position = 0;  // on the mapped scale
  std::string Label;    // "0", "1", "-100", "1e-880"
};

struct SymLogScale {
  Extended Threshold = 1;  // > 0

  // NaN stays NaN; an infinity maps to an infinity of its sign.
  double Map(Extended y) const;
  // The value at a mapped position (inverse of Map, in extended precision).
  Extended Unmap(double position) const;
};

// The scale for these values: Threshold is the power of ten at or below the
// smallest non-zero finite magnitude among them, so every value shown stands a
// visible step away from zero; 1 when there is none.
SymLogScale FitSymLog(const std::vector<Extended>& values);

// Ticks at 0 and at +/-10^e for every `stride`-th decade e from the threshold's
// up to the one at or above `largest` (a magnitude), with the smallest stride
// that keeps at most `perSign` ticks on each side of zero. Negative ticks only
// when `negative`, positive ones only when `positive`.
std::vector<AxisTick> SymLogTicks(const SymLogScale& scale, Extended largest, int perSign,
                                  bool negative, bool positive);

}  // namespace orbenza
