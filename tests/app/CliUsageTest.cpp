// The command line itself: help, version, and every way of getting it wrong.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CliRunner.h"
#include "state/ConfigFile.h"

namespace orbenza::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Runs the program through RunCli with lists of arguments and checks what a caller sees: the exit
// code, Out and Err. Help and version requests must end with 0 and answer on Out; usage errors
// must end with 1 and put a message and then a usage line on Err. Most errors are rows of a table
// fed to one parameterised test, which replaces "@" by the path of a configuration written into a
// fresh folder. The last test holds the cases that this setup cannot express.
TEST(CliHelp, VersionPrintsTheBuildVersion) {
  CliResult r = RunCli({"--version"});
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(r.Out, std::string("orbenza-cli ") + ORBENZA_VERSION + "\n");
}

TEST(CliHelp, EachCommandHasHelpWithItsUsageAndOptions) {
  struct Case {
    std::vector<std::string> Args;
    std::string Usage;
    // Words that must occur somewhere in the help text, in any order.
    std::vector<std::string> Mentions;
  };
  const std::vector<Case> cases = {
      {{"--help"}, "Usage: orbenza-cli run|show|export|import", {"--version", "Exit codes"}},
      {{"run", "--help"},
       "Usage: orbenza-cli run CONFIG.orbz [options]",
       {"--steps", "--formula", "--mode", "--omit", "--cool", "--dt", "--output", "--trajectory",
        "--every", "--frames", "--trails", "--threads"}},
      {{"show", "-h"}, "Usage: orbenza-cli show CONFIG.orbz", {"AnnDistance"}},
      {{"render", "--help"},
       "Usage: orbenza-cli render CONFIG.orbz -o OUT.png",
       {"--size", "--teta", "--psi", "--phi", "--scale", "--numbers", "--mode"}},
      {{"export", "--help"}, "Usage: orbenza-cli export CONFIG.orbz [-o FILE.csv]", {"NAN"}},
      {{"import", "--help"},
       "Usage: orbenza-cli import FILE.csv -o CONFIG.orbz",
       {"--dt", "--ann", "--annihilation", "--no-annihilation"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Args.front() + " " + c.Args.back());
    CliResult r = RunCli(c.Args);
    EXPECT_EQ(r.ExitCode, 0);
    // A prefix match: the usage line must come first, but further text may follow what the case
    // spells out.
    EXPECT_THAT(r.Out, StartsWith(c.Usage));
    for (const std::string& word : c.Mentions) EXPECT_THAT(r.Out, HasSubstr(word));
    EXPECT_EQ(r.Err, "");
  }
}

struct UsageCase {
  std::vector<std::string> Args;  // "@" stands for an existing configuration file
  // A part of the error text, matched as a substring, so a row may stop in the middle of a
  // sentence.
  std::string Message;
  std::string Usage;
};

// GoogleTest finds this through the namespace of UsageCase and prints a failing row by its message
// instead of its raw bytes.
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.Message; }

class CliUsageError : public ::testing::TestWithParam<UsageCase> {};

TEST_P(CliUsageError, ExitsWithOneTheMessageAndTheUsageLine) {
  TempFolder folder;
  const std::string config = folder.Path("c.orbz");
  SimulationState state = MakeState({{.Slot = 1}});
  WriteConfiguration(state, config);
  // A copy, since the parameter is const and the list is edited: {"run", "@", "-n", "ten"} becomes
  // run -o <folder>/out <folder>/c.orbz -n ten.
  std::vector<std::string> args = GetParam().Args;
  for (auto& arg : args)
    if (arg == "@") arg = config;
  // An output named first: a usage error must leave no output behind.
  if (args.front() != "show") args.insert(args.begin() + 1, {"-o", folder.Path("out")});

  CliResult r = RunCli(args);
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_THAT(r.Err, HasSubstr(GetParam().Message));
  // The leading line break makes the usage start a line of its own below the message.
  EXPECT_THAT(r.Err, HasSubstr("\nUsage: " + GetParam().Usage));
  EXPECT_EQ(r.Out, "");
  EXPECT_FALSE(Exists(folder.Path("out")));
}

const char kRun[] = "orbenza-cli run CONFIG.orbz [options]";
const char kProgram[] = "orbenza-cli run|show|export|import";

// Values at the edges of parsing: 3000000000 exceeds the largest signed 32-bit number, 2147483647,
// and must be refused, not wrapped; "-5" after -n counts as its value, not as an unknown option;
// an empty formula is a bad value, not a missing one; .JPG is reported in lower case.
INSTANTIATE_TEST_SUITE_P(
    Table, CliUsageError,
    ::testing::Values(
        UsageCase{{"frobnicate"}, "unknown command 'frobnicate'", kProgram},
        UsageCase{{"run"}, "missing CONFIG.orbz", kRun},
        UsageCase{{"run", "@", "@"}, "unexpected argument", kRun},
        UsageCase{{"run", "@", "--fast"}, "unknown option '--fast'", kRun},
        UsageCase{{"run", "@", "-x"}, "unknown option '-x'", kRun},
        UsageCase{{"run", "@", "--cool=yes"}, "option '--cool' takes no value", kRun},
        UsageCase{{"run", "@", "-n", "ten"}, "--steps must be a whole number", kRun},
        UsageCase{{"run", "@", "-n", "-5"}, "--steps must be a whole number", kRun},
        UsageCase{{"run", "@", "--steps=3000000000"}, "--steps must be a whole number", kRun},
        UsageCase{{"run", "@", "-f", "pess"}, "--formula must be E, PE or PES", kRun},
        UsageCase{{"run", "@", "-f", ""}, "--formula must be E, PE or PES", kRun},
        UsageCase{{"run", "@", "-m", "both"}, "--mode must be gravon or taon", kRun},
        UsageCase{{"run", "@", "--omit", "1+6,4"}, "--omit must be a comma list", kRun},
        UsageCase{{"run", "@", "--omit", "2,"}, "--omit must be a comma list", kRun},
        UsageCase{{"run", "@", "--dt", "0,001"}, "--dt: '0,001' is not a valid floating", kRun},
        UsageCase{{"run", "@", "--every", "5"}, "--every needs --trajectory", kRun},
        UsageCase{{"run", "@", "--trajectory", "t.csv", "--every", "0"},
                  "--every must be a whole number",
                  kRun},
        UsageCase{{"run", "@", "--frames", "movie.mp4"},
                  "--frames names a folder of PNG frames (frame-000000.png, ...), not a .mp4 file",
                  kRun},
        UsageCase{{"run", "@", "--frames", "shots/frame.JPG"}, "not a .jpg file", kRun},
        UsageCase{{"run", "@", "-j", "-1"}, "--threads must be a whole number", kRun},
        UsageCase{{"run", "@", "--threads"}, "option '--threads' needs a value", kRun},
        UsageCase{{"show"}, "missing CONFIG.orbz", "orbenza-cli show CONFIG.orbz"},
        UsageCase{{"export", "@", "@"}, "unexpected argument", "orbenza-cli export CONFIG.orbz"},
        UsageCase{{"import", "@", "--ann", "x"},
                  "--ann: 'x' is not a valid floating",
                  "orbenza-cli import FILE.csv"},
        UsageCase{{"import", "@", "--annihilation", "--no-annihilation"},
                  "exclude each other",
                  "orbenza-cli import FILE.csv"}));

// An empty list has no front() for the table test to look at, and that test adds -o itself, so a
// missing output could not show there.
TEST(CliUsage, NoCommandAndImportWithoutOutputAreUsageErrors) {
  CliResult none = RunCli({});
  EXPECT_EQ(none.ExitCode, 1);
  EXPECT_THAT(none.Err, HasSubstr("missing command\nUsage: orbenza-cli"));

  // The test does not create table.csv: the missing -o must be reported without the input being
  // there.
  CliResult import = RunCli({"import", "table.csv"});
  EXPECT_EQ(import.ExitCode, 1);
  EXPECT_THAT(import.Err, HasSubstr("missing -o CONFIG.orbz"));
}

}  // namespace
}  // namespace orbenza::testing
