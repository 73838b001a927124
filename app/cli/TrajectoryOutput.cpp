/*
 * Turns the --trajectory and --every options into an output of the run. The kind returned at the
 * end holds the options, their help text and MakeTrajectory, which picks the format by the ending
 * of the file name. For CSV it hands TextTrajectory two plain functions, one for the header and
 * one for the rows; buffering, the choice of steps and the file stay with that class.
 */
#include "TrajectoryOutput.h"

#include <optional>

#include "TextTrajectory.h"
#include "XyzTrajectory.h"
#include "state/NumberText.h"

namespace orbenza::cli {

namespace {

// After the header "step,slot,x,y,z,ux,uy,uz": a row for every present slot.
void AppendCsvRecord(std::string& rows, const SimulationState& state, std::int64_t step,
                     const StepSettings&, const std::string&) {
  const ParticleTable& t = state.Table;
  for (int slot = 1; slot <= state.SlotCount; ++slot) {
    // Rows keep the slot's own number: with slots 1 and 3 present, a step gives rows for 1 and 3,
    // not 1 and 2.
    if (!state.IsPresent(slot)) continue;
    rows += std::to_string(step) + ',' + std::to_string(slot);
    for (Extended v : {t.X[slot], t.Y[slot], t.Z[slot], t.Ux[slot], t.Uy[slot], t.Uz[slot]}) {
      rows += ',';
      rows += FormatExact(v, '.');
    }
    rows += '\n';
  }
}

// The line of the run's origin, then the column names.
std::string CsvHeader(const exchange::OutputOrigin& origin) {
  return exchange::CsvHeaderLine(origin) + "step,slot,x,y,z,ux,uy,uz\n";
}

bool EndsWith(const std::string& text, const std::string& end) {
  // The size test comes first because the unsigned subtraction would wrap for a text shorter than
  // the ending. For "a.xyz" and ".xyz" the comparison starts at 5 - 4 = 1.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::unique_ptr<RunOutput> MakeTrajectory(const ParsedArgs& args) {
  auto target = args.Value("trajectory");
  // The interval is shared with the frame and diagnostics outputs, so it is refused only when none
  // of the three is asked for.
  if (args.Has("every") && !target && !args.Has("frames") && !args.Has("diagnostics"))
    throw UsageError("--every needs --trajectory, --frames or --diagnostics");
  const std::int64_t every = EveryOption(args);
  if (!target) return nullptr;
  // The match is case-sensitive, and every other name, "run.XYZ" included, gets CSV.
  if (EndsWith(*target, ".xyz")) return MakeXyzTrajectory(*target, every);
  return std::make_unique<TextTrajectory>(*target, every, CsvHeader, AppendCsvRecord);
}

}  // namespace

const RunOutputKind& TrajectoryOutputKind() {
  static const RunOutputKind kind{
      {{"trajectory", 0, true}, {"every", 0, true}},
      "      --trajectory FILE.csv\n"
      "                          write the line '# orbenza VERSION: formula=... mode=...\n"
      "                          omit=... cool=... dt=... steps=... source=FILE\n"
      "                          sha256=...', then step,slot,x,y,z,ux,uy,uz for every\n"
      "                          present slot at step 0, every K steps and the last\n"
      "                          step; exact numbers with '.'\n"
      "      --trajectory FILE.xyz\n"
      "                          the same frames in extended XYZ: per frame the count\n"
      "                          of present slots, a comment line with Properties,\n"
      "                          Time, step, orbenza (the version) and the keys above,\n"
      "                          then type x y z ux uy uz id per slot (type G1|G2|G3\n"
      "                          or T1|T2, id the slot; the velocities as momenta,\n"
      "                          every mass being 1)\n"
      "      --every K           trajectory, frame and diagnostics interval in steps\n"
      "                          (default 1); the last step is always recorded\n",
      MakeTrajectory};
  return kind;
}

}  // namespace orbenza::cli
