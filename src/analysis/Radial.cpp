#include "analysis/Radial.h"

#include "analysis/RadialOps.h"
#include "dynamics/FaultFlags.h"
#include "state/Errors.h"

namespace orbenza::analysis {

namespace ops {

Extended Term6Constant() {
  static const Extended constant = [] {
    FlagScope scope;
    volatile Extended ten = 10;
    volatile Extended exponent = -14;
    return std::exp(exponent * std::log(ten)) * 125.0L;
  }();
  return constant;
}

}  // namespace ops

Outcome<Extended> RadialFunction(const FormulaSettings& settings, const PairParameters& p,
                                 Extended r) {
  FlagScope scope;
  try {
    return Outcome<Extended>::Of(ops::Radial<ops::Checked>(settings, p, r));
  } catch (const FloatingPointError& error) {
    return Outcome<Extended>::Failed(error.what());
  }
}

}  // namespace orbenza::analysis
