/*
 * Builds the CSV text of the law curve and of the diagnostics in memory; writing it to a file is
 * left to the caller. Extended values go through cli::FormatExact, and a value that failed puts
 * its fault text in its cell instead. A failure therefore neither drops a row nor ends the export.
 */
#include "ui/PlotCsv.h"

#include "ExactNumber.h"
#include "ui/DiagnosticsWindow.h"
#include "ui/LawWindow.h"

namespace orbenza {
namespace {

using analysis::Outcome;

std::string Cell(const Outcome<Extended>& outcome) {
  return outcome.Ok() ? cli::FormatExact(*outcome.Value) : outcome.Fault;
}

// A failed vector repeats its fault in three cells, so the columns after it stay under their
// headings. Each part brings its own leading comma, so the line must already hold a field.
void AppendVector(std::string& line, const Outcome<analysis::Vector3>& v) {
  if (!v.Ok()) {
    for (int k = 0; k < 3; ++k) line += ',' + v.Fault;
    return;
  }
  for (const Extended part : {v.Value->X, v.Value->Y, v.Value->Z}) line += ',' + cli::FormatExact(part);
}

}  // namespace

std::string LawCsv(const std::vector<LawCurveRow>& rows) {
  std::string text = "r,interaction,potential\n";
  for (const LawCurveRow& row : rows)
    text += cli::FormatExact(row.R) + ',' + Cell(row.Interaction) + ',' + Cell(row.Potential) + '\n';
  return text;
}

std::string DiagnosticsCsv(const analysis::Conservation& conservation,
                           const std::vector<std::pair<std::int64_t, DiagnosticsRow>>& rows) {
  std::string text = "# energy conserved: " + analysis::ConservationText(conservation) + '\n';
  text += "step,time,kinetic,potential,total,relative_error,px,py,pz,lx,ly,lz,cx,cy,cz,"
          "min_distance,present\n";
  for (const auto& [step, row] : rows) {
    const analysis::Diagnostics& d = row.Values;
    // The time is the step number times the row's own Dt: step 200 with Dt 0.5 gives 100.
    std::string line = std::to_string(step) + ',' + cli::FormatExact(step * row.Dt);
    for (const Outcome<Extended>* value : {&d.Kinetic, &d.Potential, &d.Total, &row.RelativeError}) {
      line += ',';
      line += Cell(*value);
    }
    AppendVector(line, d.Momentum);
    AppendVector(line, d.AngularMomentum);
    AppendVector(line, d.CentreOfMass);
    line += ',' + Cell(d.MinDistance) + ',' + std::to_string(d.Present) + '\n';
    text += line;
  }
  return text;
}

}  // namespace orbenza
