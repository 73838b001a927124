/*
 * Turns raised floating-point flags into exceptions and isolates an evaluation's flags from its
 * caller's. On x86-64 the x87 and SSE units keep separate flags, so FlagScope saves, clears and
 * restores both; elsewhere the standard fenv calls do it.
 */
#include "dynamics/FaultFlags.h"

#include "state/Errors.h"

namespace orbenza {

const char* FaultMessage(int raised) {
  // With several flags set, division by zero wins, then invalid: FE_INVALID with FE_OVERFLOW
  // reports the invalid operation.
  if (raised & FE_DIVBYZERO) return "Floating point division by zero";
  if (raised & FE_INVALID) return "Invalid floating point operation";
  return "Floating point overflow";
}

void ThrowFault(int raised) { throw FloatingPointError(FaultMessage(raised)); }

#if defined(__x86_64__) && defined(__GNUC__)

namespace {

// Both units hold the flags in the same bits (FE_INVALID .. FE_INEXACT).
unsigned X87Flags() {
  unsigned short status;
  asm volatile("fnstsw %0" : "=m"(status) : : "memory");
  return status & FE_ALL_EXCEPT;
}

unsigned Mxcsr() {
  unsigned csr;
  asm volatile("stmxcsr %0" : "=m"(csr) : : "memory");
  return csr;
}

void SetMxcsr(unsigned csr) { asm volatile("ldmxcsr %0" : : "m"(csr) : "memory"); }

void ClearX87() { asm volatile("fnclex" : : : "memory"); }

// Sets the x87 flags to `flags`: only through its whole environment.
void SetX87Flags(unsigned flags) {
  struct {
    unsigned short control, unused0, status, unused1;
    unsigned rest[5];
  } env;
  // fnstenv also masks the x87 exceptions; fldenv brings back the saved control word along with
  // the new flags.
  asm volatile("fnstenv %0" : "=m"(env) : : "memory");
  env.status = static_cast<unsigned short>((env.status & ~FE_ALL_EXCEPT) | flags);
  asm volatile("fldenv %0" : : "m"(env) : "memory");
}

void SetSseFlags(unsigned flags) {
  const unsigned csr = Mxcsr();
  // Keeps the rounding and mask bits, and skips the write when nothing changes.
  if ((csr & FE_ALL_EXCEPT) != flags) SetMxcsr((csr & ~FE_ALL_EXCEPT) | flags);
}

}  // namespace

void ClearFlags() {
  if (X87Flags() != 0) ClearX87();
  SetSseFlags(0);
}

FlagScope::FlagScope() : x87_(X87Flags()), sse_(Mxcsr() & FE_ALL_EXCEPT) { ClearFlags(); }

// Faults raised inside the scope are dropped here, so they must be tested before it ends.
FlagScope::~FlagScope() {
  if (X87Flags() != x87_) {
    if (x87_ == 0)
      ClearX87();
    else
      SetX87Flags(x87_);
  }
  SetSseFlags(sse_);
}

#else

void ClearFlags() { std::feclearexcept(FE_ALL_EXCEPT); }

FlagScope::FlagScope() {
  std::fegetexceptflag(&saved_, FE_ALL_EXCEPT);
  std::feclearexcept(FE_ALL_EXCEPT);
}

FlagScope::~FlagScope() { std::fesetexceptflag(&saved_, FE_ALL_EXCEPT); }

#endif

}  // namespace orbenza
