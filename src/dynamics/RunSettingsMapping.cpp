#include "dynamics/RunSettingsMapping.h"

namespace orbenza {
namespace {

FormulaKind ToFormulaKind(RunFormula formula) {
  switch (formula) {
    case RunFormula::E:
      return FormulaKind::E;
    case RunFormula::PE:
      return FormulaKind::PE;
    case RunFormula::PES:
      return FormulaKind::PES;
  }
  return FormulaKind::E;
}

RunFormula ToRunFormula(FormulaKind formula) {
  switch (formula) {
    case FormulaKind::E:
      return RunFormula::E;
    case FormulaKind::PE:
      return RunFormula::PE;
    case FormulaKind::PES:
      return RunFormula::PES;
  }
  return RunFormula::E;
}

}  // namespace

StepSettings ToStepSettings(const RunSettings& settings) {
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
