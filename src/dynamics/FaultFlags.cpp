#include "dynamics/FaultFlags.h"

#include "state/Errors.h"

namespace orbenza {

const char* FaultMessage(int raised) {
  if (raised & FE_DIVBYZERO) return "Floating point division by zero";
  if (raised & FE_INVALID) return "Invalid floating point operation";
  return "Floating point overflow";
}

void ThrowFault(int raised) { throw FloatingPointError(FaultMessage(raised)); }

FlagScope::FlagScope() {
  std::fegetexceptflag(&saved_, FE_ALL_EXCEPT);
  std::feclearexcept(FE_ALL_EXCEPT);
}

FlagScope::~FlagScope() { std::fesetexceptflag(&saved_, FE_ALL_EXCEPT); }

}  // namespace orbenza
