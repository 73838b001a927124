#pragma once
// The diagnostics window's record as the batch program's "run --diagnostics"
// writes it: the line of its origin ("# orbenza VERSION: formula=..."), "#
// energy conserved: yes" or "# energy conserved: no (REASON)", the header,
// then the rows, each with the batch program's own row writer.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "analysis/ConservationValue.h"

namespace orbenza::exchange {
struct OutputOrigin;
}

namespace orbenza {

struct DiagnosticsRow;

std::string DiagnosticsCsv(const exchange::OutputOrigin& origin,
                           const analysis::Conservation& conservation,
                           const std::vector<std::pair<std::int64_t, DiagnosticsRow>>& rows);

}  // namespace orbenza
