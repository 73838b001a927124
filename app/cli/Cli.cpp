/*
 * Turns the command line into one call of a subcommand and its outcome into an exit code. Main
 * answers the program-wide options itself; otherwise it looks the first argument up in the command
 * table and hands the rest to RunSubcommand. There the options are parsed before the command acts,
 * and usage, file and table errors become messages on standard error. Exceptions of other types
 * pass through uncaught.
 */
#include "Cli.h"

#include <iostream>
#include <string>
#include <vector>

#include "Command.h"
#include "exchange/CsvTable.h"
#include "state/Errors.h"

namespace orbenza::cli {

namespace {

constexpr const char* kProgramUsage = "Usage: orbenza-cli run|show|export|import|render|law ... (--help)";

const std::vector<const Command*>& Commands() {
  // Built on the first call, so the table does not depend on the order in which statics of other
  // source files are initialized. Its order is also that of the help listing.
  static const std::vector<const Command*> commands = {&RunCommand(), &ShowCommand(),
                                                       &ExportCommand(), &ImportCommand(),
                                                       &RenderCommand(), &LawCommand()};
  return commands;
}

void PrintProgramHelp() {
  std::cout << kProgramUsage << "\n\n"
            << "Runs, shows, converts and draws Orbenza configuration files (*.orbz) without a window.\n\n"
            << "Commands:\n";
  for (const Command* command : Commands()) std::cout << "  " << command->Usage << "\n";
  std::cout << "\n'orbenza-cli COMMAND --help' describes a command's options.\n"
            << "  --version    print the version and exit\n"
            << "Exit codes: 0 done, 1 usage error (also nan or inf as a value, colliding\n"
            << "outputs), 2 a file cannot be read or written, 3 a floating-point fault\n"
            << "or values that became not-a-number during a run.\n";
}

int UsageFailure(const std::string& message, const std::string& usage) {
  std::cerr << "orbenza-cli: " << message << "\n" << usage << "\n";
  return kExitUsage;
}

int RunSubcommand(const Command& command, const std::vector<std::string>& args) {
  // A copy, because the command's own table is shared and const; --help and -h are added here for
  // every command.
  std::vector<OptionDef> defs = command.Options;
  defs.push_back({"help", 'h', false});
  const std::string usage = "Usage: " + command.Usage;
  ParsedArgs parsed;
  try {
    parsed = ParseOptions(args, defs);
    // Tested before Execute, so help needs none of the arguments that the command itself would
    // demand.
    if (parsed.Has("help")) {
      std::cout << usage << "\n\n" << command.Help;
      return kExitSuccess;
    }
    return command.Execute(parsed);
  } catch (const UsageError& error) {
    return UsageFailure(error.what(), usage);
  } catch (const IoError& error) {
    // Only the message here: the usage text would not help with a file that fails.
    std::cerr << "orbenza-cli: " << error.what() << "\n";
    return kExitFile;
  } catch (const exchange::TableError& error) {
    std::cerr << "orbenza-cli: " << error.what() << "\n";
    return kExitFile;
  }
}

}  // namespace

// The result refers into `args`, which must outlive it. With two arguments, the error names the
// second.
const std::string& OnlyPositional(const ParsedArgs& args, const std::string& what) {
  const auto& positional = args.Positional();
  if (positional.empty()) throw UsageError("missing " + what);
  if (positional.size() > 1) throw UsageError("unexpected argument '" + positional[1] + "'");
  return positional.front();
}

int Main(int argc, char** argv) {
  // Skips the program's name; with argc 0 the range is empty instead of starting past its end.
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (args.empty()) return UsageFailure("missing command", kProgramUsage);
  const std::string& first = args.front();
  if (first == "--version") {
    std::cout << "orbenza-cli " << ORBENZA_VERSION << "\n";
    return kExitSuccess;
  }
  if (first == "--help" || first == "-h") {
    PrintProgramHelp();
    return kExitSuccess;
  }
  for (const Command* command : Commands())
    if (command->Name == first)
      return RunSubcommand(*command, std::vector<std::string>(args.begin() + 1, args.end()));
  return UsageFailure("unknown command '" + first + "'", kProgramUsage);
}

}  // namespace orbenza::cli
