#pragma once
// What produced a file, as the first line of every CSV file the doors write:
//   # orbenza 1.0.0: formula=PES mode=taon omit=none cool=off dt=0.001 steps=105
//     source=square.orbz sha256=…   (one line)
// and as the same keys in the comment line of an XYZ frame and in the fields
// of a run summary. Only the keys that apply are there: a law table has
// formula, mode and omit; a slot table everything but steps; a run all
// (cool and integrator after omit, in the run settings' order).
// The settings are in their one spelling (RunSettingsText.h: formula E|PE|PES,
// mode gravon|taon, cool on|off), except that `omit` is "none" rather than
// empty when every group is on ("1+6,2" lists those switched off); `dt` exact text; `steps` the steps asked for;
// `source` the configuration file as named, `sha256` that of its 6688-byte
// record as read. A value with a blank, a quote, a backslash or a control
// character, or an empty one, is written as a JSON string ("my runs/a.orbz").
// pandas reads such a file with read_csv(name, comment="#").

#include <cstdint>
#include <optional>
#include <string>

#include "dynamics/StepSettings.h"
#include "exchange/RunSettingsFile.h"
#include "state/SimulationState.h"

namespace orbenza::exchange {

// The configuration a file was made from.
struct SourceFile {
  std::string Name;    // as given (the command line's argument, the window's file name)
  std::string Sha256;  // of the record as read, 64 lower-case hex digits
};

struct OutputOrigin {
  FormulaSettings Formula;             // formula, mode and the groups switched off
  std::optional<bool> Cool;            // nothing where Cool does not act (a law table)
  std::optional<Integrator> Scheme;    // likewise for the integration scheme
  std::optional<Extended> Dt;          // the time step the run used, or the file's
  std::optional<std::int64_t> Steps;   // the steps of the run
  std::optional<SourceFile> Source;
};

// A run of `steps` steps with the effective `settings` and time step `dt`.
OutputOrigin RunOrigin(const StepSettings& settings, Extended dt, std::int64_t steps,
                       std::optional<SourceFile> source);
// A law table under `settings`.
OutputOrigin LawOrigin(const FormulaSettings& settings);
// The slot table of `state`: its Dt, its file (CurrentFileName, when set), and
// the run settings `kept` beside that file, as a run without settings given
// would use them (the defaults when there are none, or they do not read).
OutputOrigin TableOrigin(const SimulationState& state, const RunSettingsLoad& kept);

// `name` with the SHA-256 of state.Record, the record last read; nothing for
// an empty name.
std::optional<SourceFile> SourceOf(const SimulationState& state, const std::string& name);

// Every key that applies, "formula=… mode=… … sha256=…", separated by blanks.
std::string OriginKeys(const OutputOrigin& origin);
// "# orbenza VERSION: " + OriginKeys + "\n": the first line of a CSV file.
std::string CsvHeaderLine(const OutputOrigin& origin);
// The same keys as JSON members, `"orbenza": "1.0.0", "formula": "PES", …,
// "source_sha256": "…"` (steps a number, the rest strings),
// each preceded by ", ": appended to an object that has members already.
void AppendOriginJson(std::string& out, const OutputOrigin& origin);

}  // namespace orbenza::exchange
