/*
 * Gives the formula captions, the power and sign helpers, and a single interaction component taken
 * from the checked law.
 */
#include "dynamics/Interaction.h"

#include <cmath>

#include "dynamics/CheckedLaw.h"
#include "dynamics/FaultFlags.h"
#include "state/EnumTable.h"

namespace orbenza {

namespace {

// In FormulaKind order.
constexpr const char* kFormulaNames[] = {"E", "PE", "PES"};

}  // namespace

const char* FormulaName(FormulaKind formula) {
  return EnumEntry(kFormulaNames, formula, kFormulaNames[0]);
}

Extended Power(Extended a, Extended b) { return std::exp(b * std::log(a)); }

Extended ModeSign(const FormulaSettings& settings) { return settings.TaonMode ? 1.0L : -1.0L; }

Extended PairSign(int i, int j, const FormulaSettings& settings) {
  const Extended S = ModeSign(settings);
  // The remainder is nonzero for odd differences of either sign, so slot order does not matter;
  // slots 1 and 2 give -1 in both modes, since S * S is 1.
  if ((i - j) % 2 == 0) return S;
  return -S * S;
}

Extended InteractionComponent(const SimulationState& state, int i, Axis axis,
                              const FormulaSettings& settings) {
  // Restores the caller's flags even when Component throws.
  FlagScope scope;
  return checked::Component(state, i, axis, settings);
}

}  // namespace orbenza
