#pragma once
// A subcommand of orbenza-cli: its usage line, help text, options and action.

#include <string>
#include <vector>

#include "Options.h"

namespace orbenza::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitUsage = 1;
inline constexpr int kExitFile = 2;
inline constexpr int kExitFault = 3;
inline constexpr int kExitSignalBase = 128;  // a run ended by signal S exits with 128 + S

struct Command {
  std::string Name;
  std::string Usage;                // e.g. "orbenza-cli show CONFIG.orbz"
  std::string Help;                 // what it does and its options, for --help
  std::vector<OptionDef> Options;  // besides --help
  // Carries out the command; returns the exit code. Throws UsageError,
  // IoError, exchange::TableError; prints its own output.
  int (*Execute)(const ParsedArgs& args);
};

const Command& RunCommand();
const Command& ShowCommand();
const Command& ExportCommand();
const Command& ImportCommand();
const Command& RenderCommand();
const Command& LawCommand();

// The single positional argument of `args` (the file the command works on).
const std::string& OnlyPositional(const ParsedArgs& args, const std::string& what);

}  // namespace orbenza::cli
