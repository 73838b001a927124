/*
 * Builds the CSV text of recorded diagnostics in memory, the head first and then one row per
 * recorded step.
 */
#include "ui/DiagnosticsCsv.h"

#include "analysis/DiagnosticsRow.h"
#include "exchange/DiagnosticsText.h"

namespace orbenza {

std::string DiagnosticsCsv(const exchange::OutputOrigin& origin,
                           const analysis::Conservation& conservation,
                           const std::vector<std::pair<std::int64_t, DiagnosticsRow>>& rows) {
  std::string text = exchange::DiagnosticsHead(origin, conservation);
  // Time is the step number times the row's own Dt: step 200 at Dt 0.5 gives 100.
  for (const auto& [step, row] : rows)
    exchange::AppendDiagnosticsRow(text, step, static_cast<Extended>(step) * row.Dt, row.Values,
                              row.RelativeError);
  return text;
}

}  // namespace orbenza
