#pragma once
// The formula, mode and group switches of the law as a value: what a step,
// a diagnosis and every table of the law are evaluated under.

namespace orbenza {

enum class FormulaKind { E, PE, PES };

// The formula and mode controls as they stand at a step.
struct FormulaSettings {
  FormulaKind Formula = FormulaKind::E;  // radio buttons E / PE / PES
  bool TaonMode = false;                 // Taoscope selected (default Gravoscope)
  bool Omit16 = false;                   // "(1+6)'" ticked: group T1 is zero
  bool Omit2 = false;                    // "(2)'" ticked: group T2 is zero
  bool Omit35 = false;                   // "(3-:-5)'" ticked: group T3 is zero
  friend bool operator==(const FormulaSettings&, const FormulaSettings&) = default;
};

}  // namespace orbenza
