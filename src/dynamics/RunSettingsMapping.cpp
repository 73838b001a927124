/*
 * Copies run settings field by field between the flat form of the settings file and the step's
 * form, which nests the formula and its modes in FormulaSettings and keeps Cool beside them.
 */
#include "dynamics/RunSettingsMapping.h"

#include "state/EnumTable.h"

namespace orbenza {
namespace {

// The same three formulas under both names: kFormulaKinds in RunFormula
// order, kRunFormulas in FormulaKind order.
constexpr FormulaKind kFormulaKinds[] = {FormulaKind::E, FormulaKind::PE, FormulaKind::PES};
// Each table must follow the order of the enum that selects from it, so reordering either enum
// means reordering its table.
constexpr RunFormula kRunFormulas[] = {RunFormula::E, RunFormula::PE, RunFormula::PES};

FormulaKind ToFormulaKind(RunFormula formula) {
  return EnumEntry(kFormulaKinds, formula, FormulaKind::E);
}

RunFormula ToRunFormula(FormulaKind formula) {
  return EnumEntry(kRunFormulas, formula, RunFormula::E);
}

}  // namespace

StepSettings ToStepSettings(const RunSettings& settings) {
  // A field not copied here silently keeps its default, so a new setting needs a line in both
  // directions.
  StepSettings step;
  step.Formula.Formula = ToFormulaKind(settings.Formula);
  step.Formula.TaonMode = settings.TaonMode;
  step.Formula.Omit16 = settings.Omit16;
  step.Formula.Omit2 = settings.Omit2;
  step.Formula.Omit35 = settings.Omit35;
  step.Cool = settings.Cool;
  return step;
}

RunSettings ToRunSettings(const StepSettings& settings) {
  RunSettings run;
  run.Formula = ToRunFormula(settings.Formula.Formula);
  run.TaonMode = settings.Formula.TaonMode;
  run.Omit16 = settings.Formula.Omit16;
  run.Omit2 = settings.Formula.Omit2;
  run.Omit35 = settings.Formula.Omit35;
  run.Cool = settings.Cool;
  return run;
}

}  // namespace orbenza
