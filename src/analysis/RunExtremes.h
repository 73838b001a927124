#pragma once
// The extremes of a run over every state it passes through: the largest
// |relative energy error| and the smallest pair distance, with the first fault
// that stopped either. The run summary, a sweep row and a Python RunResult all
// take their measures from here, so they agree for the same run.

#include <optional>
#include <string>
#include <utility>

#include "analysis/Diagnostics.h"
#include "analysis/Outcome.h"
#include "state/Extended.h"

namespace orbenza::analysis {

class RunExtremes {
 public:
  RunExtremes() = default;
  // As they were when read back with the accessors (a run resumed).
  RunExtremes(std::optional<Extended> maxRelativeError, std::string relativeErrorFault,
              std::optional<Extended> minDistance, std::string minDistanceFault)
      : maxError_(maxRelativeError),
        errorFault_(std::move(relativeErrorFault)),
        minDistance_(minDistance),
        distanceFault_(std::move(minDistanceFault)) {}

  // With the diagnosis of one state of the run (the start included) and its
  // relative energy error (EnergyLedger::RelativeError of d.Total).
  void Observe(const Diagnostics& d, const Outcome<Extended>& relativeError);
  // The same, of the state's smallest distance alone.
  void Observe(const Outcome<Extended>& minDistance, const Outcome<Extended>& relativeError);

  // The largest |error| seen; none while only faults were seen.
  const std::optional<Extended>& MaxRelativeError() const { return maxError_; }
  // The first fault of an error, empty when none.
  const std::string& RelativeErrorFault() const { return errorFault_; }
  // The smallest pair distance seen; none with fewer than two slots or only faults.
  const std::optional<Extended>& MinDistance() const { return minDistance_; }
  const std::string& MinDistanceFault() const { return distanceFault_; }

 private:
  std::optional<Extended> maxError_;
  std::string errorFault_;
  std::optional<Extended> minDistance_;
  std::string distanceFault_;
};

}  // namespace orbenza::analysis
