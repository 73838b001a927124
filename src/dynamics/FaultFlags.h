#pragma once
// The floating-point status flags that mark an arithmetic fault of the physics:
// division by zero, invalid operation and overflow. Underflow and inexact
// results are no faults.

#include <cfenv>

namespace orbenza {

inline constexpr int kFaultFlags = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;

// The fault flags raised on this thread since they were last cleared.
inline int RaisedFaults() { return std::fetestexcept(kFaultFlags); }

// The message naming the fault in `raised` (a non-empty set of fault flags).
const char* FaultMessage(int raised);

// Throws FloatingPointError with the message for `raised`.
[[noreturn]] void ThrowFault(int raised);

// Saves this thread's flags and clears them; restores them when destroyed, so
// whoever called the physics sees its own flags unchanged.
class FlagScope {
 public:
  FlagScope();
  ~FlagScope();
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  std::fexcept_t saved_;
};

}  // namespace orbenza
