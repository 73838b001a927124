// export and import: a configuration file as a CSV table and back.
#include <string>

#include "Command.h"
#include "OutputTargets.h"
#include "exchange/CsvTable.h"
#include "exchange/OpenConfiguration.h"
#include "exchange/OutputHeader.h"
#include "exchange/RunSettingsFile.h"
#include "exchange/TextFiles.h"
#include "state/ConfigFile.h"
#include "state/FileIo.h"

namespace orbenza::cli {

namespace {

int ExecuteExport(const ParsedArgs& args) {
  const std::string& name = OnlyPositional(args, "CONFIG.orbz");
  // Checked before the configuration is opened, so that a refused target stops the command early.
  CheckOutputTargets(args, {{"output"}}, name);
  SimulationState state;
  exchange::OpenConfiguration(state, name);
  // The table is complete in memory before the target is touched, so an error while loading or
  // formatting leaves an existing file as it was. Its first line takes the settings from those
  // kept beside the input.
  const std::string table =
      exchange::CsvHeaderLine(exchange::TableOrigin(state, exchange::LoadRunSettings(name))) +
      exchange::FormatTable(state);
  if (auto output = args.Value("output")) {
    file_io::ReplaceFile(*output, table);
  } else {
    exchange::WriteStandardOutput(table);
  }
  return kExitSuccess;
}

// The options are read before the table, so a wrong one is reported without waiting for standard
// input. The globals are then set in three layers: defaults, the table's comment lines, the
// options. With '# Dt=0.002' in the table and --dt 0.005, Dt goes from 0.001 to 0.002 to 0.005.
int ExecuteImport(const ParsedArgs& args) {
  const std::string& name = OnlyPositional(args, "FILE.csv");
  auto output = args.Value("output");
  if (!output) throw UsageError("missing -o CONFIG.orbz");
  CheckOutputTargets(args, {{"output"}}, name);
  if (args.Has("annihilation") && args.Has("no-annihilation"))
    throw UsageError("--annihilation and --no-annihilation exclude each other");
  // Optional values tell an option not given from one given as 0: --ann 0 still replaces the
  // table's distance.
  std::optional<Extended> dt, ann;
  if (auto text = args.Value("dt")) dt = ParseFiniteOption(*text, "--dt");
  if (auto text = args.Value("ann")) ann = ParseFiniteOption(*text, "--ann");

  SimulationState state;
  // No configuration file is opened here to supply the slot count, so it is set before the table
  // is parsed.
  state.SlotCount = kSlotCount;
  // Globals of an imported table that names none: the window's start-up values.
  state.Dt = kDefaultDt;
  state.AnnDistance = kDefaultAnnDistance;
  exchange::ParseTable(exchange::ReadTextFile(name), name == "-" ? "standard input" : name, state);
  if (dt) state.Dt = *dt;
  if (ann) state.AnnDistance = *ann;
  // At most one of these two tests holds, since both options together were refused above; with
  // neither, the value already in the state stays.
  if (args.Has("annihilation")) state.AnnEnabled = 1;
  if (args.Has("no-annihilation")) state.AnnEnabled = 0;
  // Reached only when the table and the options were accepted, so bad input leaves the target
  // unwritten.
  WriteConfiguration(state, *output);
  return kExitSuccess;
}

}  // namespace

const Command& ExportCommand() {
  static const Command command{
      "export",
      "orbenza-cli export CONFIG.orbz [-o FILE.csv]",
      "Writes a configuration as a CSV table: the line '# orbenza VERSION: formula=...\n"
      "mode=... omit=... cool=... dt=... source=FILE sha256=...' (the settings kept\n"
      "beside the file, as 'run' uses them without -f and -m), comment lines '# Dt=',\n"
      "'# AnnDistance=', '# AnnEnabled=', the header\n"
      "slot,present,A,B,C,D,F,X,Y,Z,Ux,Uy,Uz and one row for each of the 60 slots,\n"
      "empty ones with present 0 and the values they keep.\n"
      "Numbers use '.' and as many digits as needed to read back the same value;\n"
      "infinities and NaNs are written INF, -INF, NAN, -NAN.\n\n"
      "  -o, --output FILE.csv   write the table there (replaced atomically);\n"
      "                          standard output without it\n",
      {{"output", 'o', true}},
      ExecuteExport};
  return command;
}

const Command& ImportCommand() {
  // In the option rows below, a 0 in place of a letter means no short form, and the last value
  // says whether the option takes an argument, as output, dt and ann do.
  static const Command command{
      "import",
      "orbenza-cli import FILE.csv -o CONFIG.orbz [--dt V] [--ann V] [--annihilation]",
      "Builds a configuration file from a CSV table in the layout that export writes\n"
      "(FILE.csv '-' reads standard input). Slots the table leaves out are empty\n"
      "with all values 0; present is the flag byte (0 empty, 1 a particle). The\n"
      "table's comment lines '# Dt=V', '# AnnDistance=V', '# AnnEnabled=0|1' set the\n"
      "globals, else Dt is 0.001, AnnDistance 0.01 and annihilation off; the options\n"
      "below override both. A slot outside 1 to 60, a repeated slot or a bad number\n"
      "is reported with its line and column, and nothing is written.\n\n"
      "  -o, --output CONFIG.orbz   the configuration to write (required)\n"
      "      --dt V                 time step Dt\n"
      "      --ann V                annihilation distance AnnDistance\n"
      "      --annihilation         annihilation on\n"
      "      --no-annihilation      annihilation off\n",
      {{"output", 'o', true},
       {"dt", 0, true},
       {"ann", 0, true},
       {"annihilation", 0, false},
       {"no-annihilation", 0, false}},
      ExecuteImport};
  return command;
}

}  // namespace orbenza::cli
