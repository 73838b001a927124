/*
 * Fits a scale to data, maps values to plot positions and back, and places decade ticks. The
 * threshold chosen from the values drives everything after it: mapping, unmapping and the lowest
 * tick decade. Ticks get their positions through the same mapping as the data, so both must use
 * one scale.
 */
#include "views/SymLogScale.h"

#include <cmath>
#include <limits>

#include "views/AxisTicks.h"

namespace orbenza {
namespace {

// The smallest decade exponent e with 10^e >= magnitude (> 0, finite).
int DecadeAtOrAbove(Extended magnitude) {
  const int below = DecadeOf(magnitude);
  return PowerOfTen(below) < magnitude ? below + 1 : below;
}

}  // namespace

double SymLogScale::Map(Extended y) const {
  if (std::isnan(y)) return static_cast<double>(y);
  const Extended magnitude = std::fabs(y);
  if (std::isinf(magnitude)) return static_cast<double>(y);
  // log10(1 + m/t) without forming m/t, which can leave the extended range.
  const Extended decades = std::log10(magnitude) - std::log10(Threshold);
  // Past 40 decades the added 1 no longer matters, so the difference of logarithms suffices. Zero
  // gives minus infinity there and takes the log1p branch, which returns 0.
  const Extended mapped = decades > 40 ? decades : std::log1p(magnitude / Threshold) / std::log(10.0L);
  return static_cast<double>(y < 0 ? -mapped : mapped);
}

Extended SymLogScale::Unmap(double position) const {
  const Extended mapped = std::fabs(static_cast<Extended>(position));
  const Extended magnitude = Threshold * std::expm1(mapped * std::log(10.0L));
  return position < 0 ? -magnitude : magnitude;
}

SymLogScale FitSymLog(const std::vector<Extended>& values) {
  Extended smallest = 0;
  for (const Extended value : values) {
    const Extended magnitude = std::fabs(value);
    // Zero in `smallest` means none found yet. Values 0, -0.03 and 5 give threshold 0.01.
    if (magnitude == 0 || !std::isfinite(magnitude)) continue;
    if (smallest == 0 || magnitude < smallest) smallest = magnitude;
  }
  SymLogScale scale;
  if (smallest > 0) scale.Threshold = PowerOfTen(DecadeOf(smallest));
  return scale;
}

std::vector<AxisTick> SymLogTicks(const SymLogScale& scale, Extended largest, int perSign,
                                  bool negative, bool positive) {
  std::vector<AxisTick> ticks;
  ticks.push_back({0.0, "0"});
  const int low = DecadeOf(scale.Threshold);
  int high = low;
  if (std::isfinite(largest) && largest > scale.Threshold)
    high = DecadeAtOrAbove(largest);
  const int decades = high - low + 1;
  const int limit = perSign < 1 ? 1 : perSign;
  // Rounded up: decades -2 to 5 with limit 3 give stride 3, so ticks at -2, 1 and 4.
  const int stride = (decades + limit - 1) / limit;
  for (int exponent = low; exponent <= high; exponent += stride) {
    const Extended power = PowerOfTen(exponent);
    if (positive) ticks.push_back({scale.Map(power), DecadeLabel(exponent, false)});
    if (negative) ticks.push_back({scale.Map(-power), DecadeLabel(exponent, true)});
  }
  return ticks;
}

}  // namespace orbenza
