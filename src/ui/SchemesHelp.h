#pragma once
// The help page on the integration schemes: what each step does, where Cool
// and annihilation act, and the measured error and cost of each.

#include <QString>

namespace orbenza {

QString SchemesHelpText();

}  // namespace orbenza
