#pragma once
// The floating-point status flags that mark an arithmetic fault of the physics:
// division by zero, invalid operation and overflow. Underflow and inexact
// results are no faults.

#include <cfenv>

namespace orbenza {

inline constexpr int kFaultFlags = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;

// The fault flags raised on this thread since they were last cleared: what
// fetestexcept(kFaultFlags) gives, read here without a library call since the
// step reads them once or more per pair.
inline int RaisedFaults() {
#if defined(__x86_64__) && defined(__GNUC__)
  // Both units hold the flags in the same bits (FE_INVALID .. FE_INEXACT).
  unsigned short x87;
  unsigned sse;
  asm volatile("fnstsw %0" : "=m"(x87) : : "memory");
  asm volatile("stmxcsr %0" : "=m"(sse) : : "memory");
  return static_cast<int>((x87 | sse) & kFaultFlags);
#else
  return std::fetestexcept(kFaultFlags);
#endif
}

// Clears every exception flag of this thread, as feclearexcept(FE_ALL_EXCEPT)
// does, but cheaply when few are raised: it runs once or more per step.
void ClearFlags();

// The message naming the fault in `raised` (a non-empty set of fault flags).
const char* FaultMessage(int raised);

// Throws FloatingPointError with the message for `raised`.
[[noreturn]] void ThrowFault(int raised);

// Saves this thread's flags and clears them; restores them when destroyed, so
// whoever called the physics sees its own flags unchanged. On x86-64 the x87
// and SSE units' flags are kept apart and read and cleared with single
// instructions; the library's calls rewrite the whole x87 environment, a
// large part of a small system's step.
class FlagScope {
 public:
  FlagScope();
  ~FlagScope();
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
#if defined(__x86_64__) && defined(__GNUC__)
  unsigned x87_ = 0;  // the x87 unit's flags (FE_ALL_EXCEPT bits) when saved
  unsigned sse_ = 0;  // the SSE unit's
#else
  std::fexcept_t saved_;
#endif
};

}  // namespace orbenza
