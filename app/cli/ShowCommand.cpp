// show: the global parameters and the present slots of a configuration in
// number text, one aligned row per slot.
#include <algorithm>
#include <array>
#include <iostream>
#include <string>
#include <vector>

#include "Command.h"
#include "exchange/DiagnosticsText.h"
#include "FormulaOptions.h"
#include "exchange/OpenConfiguration.h"
#include "exchange/TextFiles.h"
#include "state/NumberText.h"
#include "state/SlotRange.h"

namespace orbenza::cli {

namespace {

using Row = std::vector<std::string>;

// Two passes: the first finds each column's widest cell, the second pads on the left to that
// width. With the cells "B" and "0.25" in a column the width is 4, so "B" gets three spaces before
// it. Rows may differ in length, and no rows give an empty text.
std::string AlignedRows(const std::vector<Row>& rows) {
  std::vector<std::size_t> widths;
  for (const Row& row : rows) {
    // Taking the larger size keeps the widths of earlier, longer rows; new columns start at 0.
    widths.resize(std::max(widths.size(), row.size()));
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  std::string text;
  for (const Row& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c > 0) line += "  ";
      // The difference is unsigned and cannot wrap, as the first pass made the width at least this
      // cell's size.
      line += std::string(widths[c] - row[c].size(), ' ') + row[c];
    }
    text += line + "\n";
  }
  return text;
}

int ExecuteShow(const ParsedArgs& args) {
  const std::string& name = OnlyPositional(args, "CONFIG.orbz");
  // The law's settings only when energies are asked for: from the options,
  // then NAME..run, then the defaults, as a run takes them.
  const bool energies = args.Has("energies") || args.Has("formula") || args.Has("mode") ||
                        args.Has("omit") || args.Has("cool") || args.Has("no-cool");
  SimulationState state;
  StepSettings settings;
  // The notes on where the settings came from go to standard error, so they do not mix with the
  // listing.
  if (energies)
    settings = LoadForRunWithOptions(state, name, args, std::cerr);
  else
    exchange::OpenConfiguration(state, name);
  const ParticleTable& t = state.Table;
  // The whole text is gathered before it is written, so an exception on the way leaves no half
  // listing on standard output.
  std::string text;
  text += "Dt           " + FormatNumber(state.Dt, '.') + "\n";
  text += "AnnDistance  " + FormatNumber(state.AnnDistance, '.') + "\n";
  text += std::string("AnnEnabled   ") + (state.AnnEnabled != 0 ? "true" : "false") + "\n";
  // The header is a row like the others and so counts for the widths. Its names after "slot" must
  // keep the order of kStoredSlotValues, from which the cells below come.
  std::vector<Row> rows = {{"slot", "A", "B", "C", "D", "F", "X", "Y", "Z", "Ux", "Uy", "Uz"}};
  int present = 0;
  ForEachPresentSlot(state, [&](int slot) {
    ++present;
    Row row = {std::to_string(slot)};
    for (const auto column : kStoredSlotValues) row.push_back(FormatNumber((t.*column)[slot], '.'));
    rows.push_back(row);
  });
  text += "Present      " + std::to_string(present) + " of " + std::to_string(state.SlotCount) +
          " slots\n";
  // With no present slot the header is left out too.
  if (present > 0) text += AlignedRows(rows);
  if (energies) text += exchange::ConfigurationDiagnostics(state, settings);
  exchange::WriteStandardOutput(text);
  return kExitSuccess;
}

// A law option added to RunSettingOptions is accepted here at once, but switches the energies on
// only when ExecuteShow tests for its name. --ignore-run-settings by itself does not switch them
// on.
std::vector<OptionDef> ShowOptions() {
  std::vector<OptionDef> options{{"energies", 0, false}, {kIgnoreRunSettings, 0, false}};
  for (const OptionDef& setting : RunSettingOptions()) options.push_back(setting);
  return options;
}

}  // namespace

const Command& ShowCommand() {
  static const Command command{
      "show",
      "orbenza-cli show CONFIG.orbz [--energies] [-f E|PE|PES] [-m gravon|taon]\n"
      "                    [--omit GROUPS] [--cool|--no-cool] [--ignore-run-settings]",
      "Prints Dt, AnnDistance, AnnEnabled and every present slot of a configuration\n"
      "(A, B, C, D, F, position X Y Z, velocity Ux Uy Uz) in the number text of the\n"
      "window's listing: at most 15 significant digits, '.' as the separator.\n"
      "With --energies, or any of the law's options (as for run: each setting from its\n"
      "option, else from NAME..run beside the file, else E, gravon, all groups, no\n"
      "Cool; standard error names where each came from),\n"
      "it goes on with the kinetic, potential and total energy under that law (every\n"
      "mass 1), the momentum, the angular momentum about the origin, the centre of\n"
      "mass, the smallest distance between two present slots, and whether the law\n"
      "conserves energy for this configuration, and why not.\n",
      ShowOptions(),
      ExecuteShow};
  return command;
}

}  // namespace orbenza::cli
