#pragma once
// The help page on the interaction laws: the three formulas, the parameters,
// the signs of the modes, the group switches, the radial functions, the
// potential, the equilibrium distance at the default parameters, the step's
// scheme with its energy error at three time steps (both computed by the
// analysis library when the page is made) and the units.

#include <QString>

namespace orbenza {

QString LawsHelpText();

}  // namespace orbenza
