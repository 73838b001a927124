#pragma once
// The diagnostics of a configuration as text: the run's CSV rows and the
// lines of `show`. Numbers are exact with '.' (FormatExact, state/NumberText.h);
// a quantity that a fault stopped is written as the fault's name, one that does
// not apply as nothing.

#include <cstdint>
#include <string>

#include "analysis/DiagnosticsValues.h"
#include "dynamics/StepSettings.h"
#include "state/SimulationState.h"

namespace orbenza::analysis {
struct Conservation;
}

namespace orbenza::exchange {

struct OutputOrigin;

inline constexpr const char* kDiagnosticsHeader =
    "step,time,kinetic,potential,total,relative_error,px,py,pz,lx,ly,lz,cx,cy,cz,"
    "min_distance,present";

// The lines before the rows of `run --diagnostics` and of the diagnostics
// window's export: the line of the run's origin (CsvHeaderLine,
// OutputHeader.h), "# energy conserved: yes" or "# energy conserved: no
// (REASON)", then the header, each ending in a line feed.
std::string DiagnosticsHead(const OutputOrigin& origin,
                            const analysis::Conservation& conservation);

void AppendDiagnosticsRow(std::string& rows, std::int64_t step, Extended time,
                          const analysis::Diagnostics& d,
                          const analysis::Outcome<Extended>& relativeError);
// The same row in three parts, for a row made in parallel but for its
// relative error: the columns before it ("STEP,TIME,KINETIC,POTENTIAL,TOTAL"),
// the relative error with its comma, and the columns after it to the line feed.
void AppendDiagnosticsRowHead(std::string& rows, std::int64_t step, Extended time,
                              const analysis::Diagnostics& d);
void AppendRelativeErrorColumn(std::string& rows, const analysis::Outcome<Extended>& relativeError);
void AppendDiagnosticsRowTail(std::string& rows, const analysis::Diagnostics& d);

// The lines of `show` for `state` under `settings`: energies, momentum,
// angular momentum, centre of mass, the smallest distance with its slots and
// whether energy is conserved, in the listing's number text.
std::string ConfigurationDiagnostics(const SimulationState& state, const StepSettings& settings);

}  // namespace orbenza::exchange
