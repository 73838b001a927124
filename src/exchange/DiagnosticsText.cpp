/*
 * Writes diagnostics in two forms: CSV rows appended to the caller's string, and a labelled
 * listing for one configuration. Each quantity comes as an outcome that holds a value or a fault,
 * and small helpers turn either into text, so a CSV row keeps its columns whatever failed. A row
 * is built from head, relative error and tail, in that order; the function for a whole row calls
 * the same three, so both ways give the same text.
 */
#include "exchange/DiagnosticsText.h"

#include "analysis/Conservation.h"
#include "analysis/Diagnostics.h"
#include "exchange/OutputHeader.h"
#include "state/NumberText.h"

namespace orbenza::exchange {

namespace {

// `format` is called only when there is a value. An empty fault gives an empty cell.
template <typename Format>
std::string Text(const analysis::Outcome<Extended>& v, Format format) {
  return v.Ok() ? format(*v.Value) : v.Fault;
}

// The three components, or the fault (or nothing) three times.
template <typename Format>
std::string Components(const analysis::Outcome<analysis::Vector3>& v, Format format,
                       const char* separator) {
  // Both separators are written for a fault too, so later columns do not shift: an empty fault
  // with "," gives ",,", three empty cells.
  if (!v.Ok()) return v.Fault + separator + v.Fault + separator + v.Fault;
  return format(v.Value->X) + separator + format(v.Value->Y) + separator + format(v.Value->Z);
}

std::string Listing(Extended v) { return FormatNumber(v, '.'); }
std::string Exact(Extended v) { return FormatExact(v, '.'); }

}  // namespace

std::string DiagnosticsHead(const OutputOrigin& origin,
                            const analysis::Conservation& conservation) {
  // CsvHeaderLine ends its own line, so the second '#' starts a new one.
  return CsvHeaderLine(origin) + "# energy conserved: " + analysis::ConservationText(conservation) + '\n' +
         kDiagnosticsHeader + '\n';
}

// Starts without a comma, so `rows` must be empty or end in a line feed. The parts that follow
// bring their own leading comma and can simply be joined on.
void AppendDiagnosticsRowHead(std::string& rows, std::int64_t step, Extended time,
                              const analysis::Diagnostics& d) {
  rows += std::to_string(step) + ',' + FormatExact(time, '.');
  for (const analysis::Outcome<Extended>* v : {&d.Kinetic, &d.Potential, &d.Total})
    rows += ',' + Text(*v, Exact);
}

void AppendRelativeErrorColumn(std::string& rows, const analysis::Outcome<Extended>& relativeError) {
  rows += ',' + Text(relativeError, Exact);
}

void AppendDiagnosticsRowTail(std::string& rows, const analysis::Diagnostics& d) {
  for (const analysis::Outcome<analysis::Vector3>* v :
       {&d.Momentum, &d.AngularMomentum, &d.CentreOfMass})
    rows += ',' + Components(*v, Exact, ",");
  // The last two columns and the line feed: with 5 in the head, 1 for the relative error and 9
  // components, the row has the 17 columns of kDiagnosticsHeader.
  rows += ',' + Text(d.MinDistance, Exact) + ',' + std::to_string(d.Present) + '\n';
}

void AppendDiagnosticsRow(std::string& rows, std::int64_t step, Extended time,
                          const analysis::Diagnostics& d,
                          const analysis::Outcome<Extended>& relativeError) {
  AppendDiagnosticsRowHead(rows, step, time, d);
  AppendRelativeErrorColumn(rows, relativeError);
  AppendDiagnosticsRowTail(rows, d);
}

std::string ConfigurationDiagnostics(const SimulationState& state, const StepSettings& settings) {
  const analysis::Diagnostics d = analysis::Diagnose(state, settings.Formula);
  const std::string conserved = analysis::ConservationText(
      analysis::CheckConservation(state, settings.Formula, settings.Cool));
  std::string text;
  text += "Kinetic      " + Text(d.Kinetic, Listing) + "\n";
  text += "Potential    " + Text(d.Potential, Listing) + "\n";
  text += "Total        " + Text(d.Total, Listing) + "\n";
  text += "Momentum     " + Components(d.Momentum, Listing, "  ") + "\n";
  text += "Angular      " + Components(d.AngularMomentum, Listing, "  ") + "\n";
  // The line is left out when there is neither a value nor a fault, that is, when the quantity
  // does not apply. The closest distance below follows the same rule, while the lines above are
  // written in any case.
  if (d.CentreOfMass.Ok() || !d.CentreOfMass.Fault.empty())
    text += "Centre       " + Components(d.CentreOfMass, Listing, "  ") + "\n";
  if (d.MinDistance.Ok()) {
    text += "Closest      " + Listing(*d.MinDistance.Value) + " (slots " +
            std::to_string(d.MinSlotI) + " and " + std::to_string(d.MinSlotJ) + ")\n";
  } else if (!d.MinDistance.Fault.empty()) {
    text += "Closest      " + d.MinDistance.Fault + "\n";
  }
  text += "Conserved    " + conserved + "\n";
  return text;
}

}  // namespace orbenza::exchange
