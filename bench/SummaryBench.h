#pragma once
// Whole runs with and without the per-run summary (every step diagnosed), and
// the table of their ratios.

#include <map>
#include <string>

namespace orbenza::bench {

std::string SummaryRatios(const std::map<std::string, double>& medians);

}  // namespace orbenza::bench
