#pragma once
// The interaction law: the summed pair interaction on one slot along one axis
// under the formulas E, PE and PES.

#include "state/SimulationState.h"

namespace orbenza {

enum class FormulaKind { E, PE, PES };
enum class Axis { X, Y, Z };

// The formula and mode controls as they stand at a step.
struct FormulaSettings {
  FormulaKind Formula = FormulaKind::E;  // radio buttons E / PE / PES
  bool TaonMode = false;                 // Taoscope selected (default Gravoscope)
  bool Omit16 = false;                   // "(1+6)'" ticked: group T1 is zero
  bool Omit2 = false;                    // "(2)'" ticked: group T2 is zero
  bool Omit35 = false;                   // "(3-:-5)'" ticked: group T3 is zero
  friend bool operator==(const FormulaSettings&, const FormulaSettings&) = default;
};

// "E", "PE" or "PES": the caption of the formula's radio button.
const char* FormulaName(FormulaKind formula);
// exp(b * ln a); defined for a > 0.
Extended Power(Extended a, Extended b);
// +1 in taon mode, -1 in gravon mode.
Extended ModeSign(const FormulaSettings& settings);
// k for slots i and j: ModeSign when i - j is even, -1 when odd.
Extended PairSign(int i, int j, const FormulaSettings& settings);

// Component `axis` of the interaction of all other present slots on slot i
// (1..SlotCount), from the committed X, Y, Z. Reads only. Gives the same value
// as the step uses. An arithmetic fault throws FloatingPointError naming the
// first faulting operation; the caller's floating-point flags are left as they were.
Extended InteractionComponent(const SimulationState& state, int i, Axis axis,
                              const FormulaSettings& settings);

}  // namespace orbenza
