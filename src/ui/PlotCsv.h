#pragma once
// The plot windows' CSV exports in the batch program's columns and number text.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "analysis/Conservation.h"

namespace orbenza {

struct DiagnosticsRow;
struct LawCurveRow;

// "r,interaction,potential", then one row per distance.
std::string LawCsv(const std::vector<LawCurveRow>& rows);
// "# energy conserved: …", the header of "run --diagnostics", then the rows.
std::string DiagnosticsCsv(const analysis::Conservation& conservation,
                           const std::vector<std::pair<std::int64_t, DiagnosticsRow>>& rows);

}  // namespace orbenza
