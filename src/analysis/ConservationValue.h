#pragma once
// Whether the law conserves energy and momentum for a configuration, as a
// value (found by CheckConservation, Conservation.h).

#include <string>

namespace orbenza::analysis {

struct Conservation {
  // Energy, momentum and angular momentum are conserved (up to the error of
  // the integration): every present slot has the same parameters that the
  // formula uses (A, B for E and PE; A and those of the groups switched on for
  // PES: B for "(2)'", C, D, F for "(3-:-5)'") and Cool is clear. The mode and
  // the parities do not matter: the pair sign is symmetric.
  bool Conserved = true;
  // Empty when conserved, else e.g. "slots 1 and 4 differ in B; Cool is on".
  std::string Reason;
};

}  // namespace orbenza::analysis
