#pragma once
// The help page on the interaction laws: the three formulas, the parameters,
// the signs of the modes, the group switches, the radial functions, the
// potential and the equilibrium distance at the default parameters (computed
// by the analysis library when the page is made).

#include <QString>

namespace orbenza {

QString LawsHelpText();

}  // namespace orbenza
