#pragma once
// Runs a computation written over the arithmetic policies of RadialOps.h:
// plainly first, and only when that raised a fault flag once more with every
// operation checked, to name the first fault. The caller's flags are kept.

#include <cfenv>

#include "analysis/Outcome.h"
#include "analysis/RadialOps.h"
#include "dynamics/FaultFlags.h"
#include "state/Errors.h"

namespace orbenza::analysis {

// `compute(ops::Plain{})` and `compute(ops::Checked{})` return a T.
template <typename T, typename Compute>
Outcome<T> Evaluate(Compute compute) {
  FlagScope scope;
  T value = compute(ops::Plain{});
  // The value must be complete before the flags are read: nothing tells the
  // compiler that the arithmetic and the flag test are ordered.
  asm volatile("" : "+m"(value) : : "memory");
  const int raised = RaisedFaults();
  if (raised == 0) return Outcome<T>::Of(value);
  ClearFlags();
  try {
    compute(ops::Checked{});
  } catch (const FloatingPointError& error) {
    return Outcome<T>::Failed(error.what());
  }
  return Outcome<T>::Failed(FaultMessage(raised));
}

}  // namespace orbenza::analysis
