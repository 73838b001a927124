/*
 * Folds the distance and the error of each state into two independent running extremes. A fault
 * leaves the extreme as it stands, so a fault and a value can both be present.
 */
#include "analysis/RunExtremes.h"

#include <cmath>

namespace orbenza::analysis {

void RunExtremes::Observe(const Diagnostics& d, const Outcome<Extended>& relativeError) {
  Observe(d.MinDistance, relativeError);
}

void RunExtremes::Observe(const Outcome<Extended>& minDistance,
                          const Outcome<Extended>& relativeError) {
  if (!relativeError.Ok()) {
    if (errorFault_.empty()) errorFault_ = relativeError.Fault;
  } else {
    // A NaN seen once is the extreme for good: no later number hides it.
    const Extended size = std::fabs(*relativeError.Value);
    // Comparisons with NaN are false, hence the explicit tests: sizes 2, NaN, 5 end as NaN.
    if (!maxError_ || std::isnan(size) || size > *maxError_)
      if (!maxError_ || !std::isnan(*maxError_)) maxError_ = size;
  }
  if (!minDistance.Ok()) {
    if (distanceFault_.empty()) distanceFault_ = minDistance.Fault;
  } else {
    const Extended distance = *minDistance.Value;
    if (!minDistance_ || std::isnan(distance) || distance < *minDistance_)
      if (!minDistance_ || !std::isnan(*minDistance_)) minDistance_ = distance;
  }
}

}  // namespace orbenza::analysis
