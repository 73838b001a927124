/*
 * Evaluates the radial function at one distance in checked arithmetic and supplies the run-time
 * constants that the operation templates share. RadialFunction prepares the acting slot's terms,
 * evaluates phi from them and turns the first fault into a failed Outcome. Each constant is
 * computed on its first use and then kept.
 */
#include "analysis/Radial.h"

#include "analysis/RadialOps.h"
#include "dynamics/FaultFlags.h"
#include "state/Errors.h"

namespace orbenza::analysis {

namespace ops {

namespace {

// f(args) evaluated once at run time by the library, leaving no flags behind.
template <typename Fn>
Extended Once(Fn fn) {
  // The first use of a constant may fall inside a checked evaluation; the scope keeps flags raised
  // here out of its tests.
  FlagScope scope;
  return fn();
}

}  // namespace

Extended Term6Constant() {
  static const Extended constant = Once([] {
    volatile Extended ten = 10;
    volatile Extended exponent = -14;
    return std::exp(exponent * std::log(ten)) * 125.0L;
  });
  return constant;
}

Extended LnTerm6Constant() {
  static const Extended value = Once([] { return std::log(Term6Constant()); });
  return value;
}

Extended LnKS() {
  static const Extended value = Once([] {
    volatile Extended s = law::kS;
    return std::log(s);
  });
  return value;
}

Extended LnKQ() {
  static const Extended value = Once([] {
    volatile Extended q = law::kQ;
    return std::log(q);
  });
  return value;
}

}  // namespace ops

Outcome<Extended> RadialFunction(const FormulaSettings& settings, const PairParameters& p,
                                 Extended r) {
  FlagScope scope;
  try {
    const ops::RadialParams prepared = ops::Prepare<ops::Checked>(settings, p);
    return Outcome<Extended>::Of(ops::Radial<ops::Checked>(settings, prepared, r));
  } catch (const FloatingPointError& error) {
    return Outcome<Extended>::Failed(error.what());
  }
}

}  // namespace orbenza::analysis
