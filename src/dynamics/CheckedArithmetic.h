#pragma once
// Arithmetic that tests the fault flags after every single operation, so the
// first faulting operation of an evaluation is the one reported. Operands and
// results pass through volatile storage: the compiler can neither fold nor move
// an operation across the flag test of its neighbours. Slow; used to evaluate
// the law one operation at a time in the order it is written. The flags must be
// clear when such an evaluation begins.

#include <cmath>

#include "dynamics/FaultFlags.h"
#include "state/Extended.h"

namespace orbenza::checked {

inline Extended Pass(Extended v) {
  volatile Extended held = v;
  return held;
}

inline Extended Done(Extended v) {
  volatile Extended held = v;
  if (int raised = RaisedFaults()) ThrowFault(raised);
  return held;
}

inline Extended Add(Extended a, Extended b) {
  Extended x = Pass(a);
  Extended y = Pass(b);
  return Done(x + y);
}
inline Extended Sub(Extended a, Extended b) {
  Extended x = Pass(a);
  Extended y = Pass(b);
  return Done(x - y);
}
inline Extended Mul(Extended a, Extended b) {
  Extended x = Pass(a);
  Extended y = Pass(b);
  return Done(x * y);
}
inline Extended Div(Extended a, Extended b) {
  Extended x = Pass(a);
  Extended y = Pass(b);
  return Done(x / y);
}
inline Extended Neg(Extended a) { return Done(-Pass(a)); }
inline Extended Sqrt(Extended a) { return Done(std::sqrt(Pass(a))); }
inline Extended Ln(Extended a) { return Done(std::log(Pass(a))); }
inline Extended Exp(Extended a) { return Done(std::exp(Pass(a))); }
// a^b as exp(b * ln a): three operations, each tested.
inline Extended Pow(Extended a, Extended b) {
  Extended ln = Ln(a);
  return Exp(Mul(b, ln));
}

}  // namespace orbenza::checked
