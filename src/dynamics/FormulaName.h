#pragma once
// The caption of a formula, as its radio button and the batch program name it.

#include "dynamics/Interaction.h"

namespace orbenza {

// "E", "PE" or "PES".
constexpr const char* FormulaName(FormulaKind kind) {
  switch (kind) {
    case FormulaKind::E:
      return "E";
    case FormulaKind::PE:
      return "PE";
    case FormulaKind::PES:
      return "PES";
  }
  return "";
}

}  // namespace orbenza
