#pragma once
// The cost of run --diagnostics: see DiagnosticsBench.cpp.

#include <map>
#include <string>

namespace orbenza::bench {

// The time of a whole run with the output over that without, for each thread
// count that ran, as a small table; empty when none ran.
std::string DiagnosticsRatios(const std::map<std::string, double>& medians);

}  // namespace orbenza::bench
