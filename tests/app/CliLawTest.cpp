// law: the interaction column is the run's own evaluation, the potential and
// the equilibria come from the analysis library, faults fill their cells.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "CliRunner.h"
#include "analysis/PairLaw.h"
#include "dynamics/Slots.h"
#include "state/NumberText.h"

namespace orbenza::testing {
namespace {

using ::testing::HasSubstr;

// The rows after the first line, which names the law's settings.
std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
  // Splits at each comma and knows no quoting, so it suits only cells without commas. An empty
  // cell at the end of a line is dropped: "a,b," gives two cells. The row of column names is kept
  // as row 0.
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  EXPECT_THAT(line, ::testing::StartsWith("# orbenza " ORBENZA_VERSION ": formula="));
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::istringstream cellsIn(line);
    std::string cell;
    while (std::getline(cellsIn, cell, ',')) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

Extended Exact(const std::string& text) {
  auto v = ParseExact(text, '.');
  // A failure is recorded but the test goes on with 0, since the fatal ASSERT macros cannot be
  // used in a function that returns a value.
  EXPECT_TRUE(v) << text;
  return v.value_or(0);
}

// The velocity of slot 1 after one step with Dt 1 from rest, with slot j at
// (-r, 0, 0): the interaction as the run evaluates it.
Extended RunVelocity(TempFolder& folder, const std::vector<std::string>& lawOptions, int j,
                     Extended r, TestSlot acting) {
  // `acting` is a copy, so the caller's case keeps its own slot and position.
  acting.Slot = j;
  acting.X = -r;
  // Slot 1 rests at the origin, at distance r from slot j. With a time step of 1, the velocity it
  // gains in one step has the same value as the interaction.
  SaveState(MakeState({{.Slot = 1}, acting}), folder.Path("pair.orbz"));
  std::vector<std::string> args = {"run", folder.Path("pair.orbz"), "-n", "1", "--dt", "1",
                                   "--trajectory", folder.Path("t.csv")};
  args.insert(args.end(), lawOptions.begin(), lawOptions.end());
  const CliResult run = RunCli(args);
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  std::string trajectory = ReadBytes(folder.Path("t.csv"));
  // Looks for step 1 in the first cell and slot 1 in the second; the sixth is the velocity along
  // x. The row of column names never matches, as its cells are not "1".
  for (const auto& row : CsvRows(trajectory))
    if (row.size() == 8 && row[0] == "1" && row[1] == "1") return Exact(row[5]);
  ADD_FAILURE() << "no row of slot 1 at step 1";
  return 0;
}

TEST(CliLaw, InteractionColumnIsTheTwoSlotRunsValueBitForBit) {
  struct Case {
    std::vector<std::string> Law;  // -f and -m, as run takes them too
    std::string Parity;
    std::vector<std::string> Parameters;
    TestSlot Acting;
  };
  // Parameters lists only what differs from A=1, B=1, C=5, D=10 and F=15, while Acting spells out
  // the full set for the run. The test therefore also fixes these five as the defaults of `law`; a
  // change to one side needs the same change to the other.
  const Case cases[] = {
      {{"-f", "E", "-m", "gravon"}, "opposite", {}, {.A = 1, .B = 1, .C = 5, .D = 10, .F = 15}},
      {{"-f", "PE", "-m", "taon"}, "same", {"--B", "0.75"}, {.A = 1, .B = 0.75L, .C = 5, .D = 10, .F = 15}},
      {{"-f", "PES", "-m", "taon", "--omit", "1+6"},
       "opposite",
       {"--A", "2", "--C", "4.5"},
       {.A = 2, .B = 1, .C = 4.5L, .D = 10, .F = 15}},
      {{"-f", "PES", "-m", "gravon"}, "same", {"--D", "9", "--F", "12"}, {.A = 1, .B = 1, .C = 5, .D = 9, .F = 12}},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    std::vector<std::string> args = {"law", "--parity", c.Parity, "--from", "0.5",
                                     "--to", "2", "--points", "4"};
    args.insert(args.end(), c.Law.begin(), c.Law.end());
    args.insert(args.end(), c.Parameters.begin(), c.Parameters.end());
    const CliResult law = RunCli(args);
    ASSERT_EQ(law.ExitCode, 0) << law.Err;
    const auto rows = CsvRows(law.Out);
    // Four points and the row of column names.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"r", "interaction", "potential"}));
    for (std::size_t k = 1; k < rows.size(); ++k) {
      const Extended r = Exact(rows[k][0]);
      // Parity compares the two slot numbers: slot 1 with slot 3 is odd with odd, hence "same",
      // and slot 1 with slot 2 is "opposite".
      const Extended expected = RunVelocity(folder, c.Law, c.Parity == "same" ? 3 : 2, r, c.Acting);
      // Compares the values bit for bit with no tolerance, so the text in the CSV has to carry the
      // full precision of the number.
      EXPECT_TRUE(orbenza::testing::SameBits(Exact(rows[k][1]), expected)) << rows[k][0] << " " << rows[k][1];
    }
  }
}

TEST(CliLaw, RowsFollowTheSpacingAndThePotentialIsTheLibrarys) {
  TempFolder folder;
  const CliResult r = RunCli({"law", "-f", "PES", "-m", "gravon", "--parity", "opposite", "--from",
                              "0.01", "--to", "100", "--points", "5", "--spacing", "log", "-o",
                              folder.Path("law.csv")});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  // With -o the table goes to the file and standard output stays empty.
  EXPECT_EQ(r.Out, "");
  const auto rows = CsvRows(ReadBytes(folder.Path("law.csv")));
  ASSERT_EQ(rows.size(), 6u);
  // Set up with the same formula and parity as the command line, so the expected potentials come
  // straight from the library and not from copied numbers.
  analysis::PairLaw law(analysis::LawSetup{{FormulaKind::PES}, analysis::Parity::Opposite, {}});
  // Five logarithmic points from 0.01 to 100 lie a factor of 10 apart: 0.01, 0.1, 1, 10 and 100.
  const auto grid = analysis::DistanceGrid(0.01L, 100, 5, analysis::Spacing::Log);
  // Row 0 holds the column names, so grid point k is in row k + 1.
  for (std::size_t k = 0; k < grid.size(); ++k) {
    EXPECT_EQ(rows[k + 1][0], FormatExact(grid[k], '.'));
    EXPECT_EQ(rows[k + 1][2], FormatExact(*law.Potential(grid[k]).Value, '.'));
  }
  // The ends of the range must appear exactly as given, without rounding from the logarithmic
  // steps.
  EXPECT_EQ(rows[1][0], "0.01");
  EXPECT_EQ(rows[5][0], "100");

  // No --spacing is given, so this also checks that the default is linear: 1, 1.5, 2.
  const CliResult linear = RunCli({"law", "-f", "E", "-m", "gravon", "--parity", "same", "--from",
                                   "1", "--to", "2", "--points", "3"});
  ASSERT_EQ(linear.ExitCode, 0);
  EXPECT_THAT(linear.Out, ::testing::StartsWith("# orbenza " ORBENZA_VERSION
                                                ": formula=E mode=gravon omit=none\n"
                                                "r,interaction,potential\n1,"));
  // The newline in front ties the match to the start of a row, so a 1.5 in another column does not
  // count.
  EXPECT_THAT(linear.Out, HasSubstr("\n1.5,"));
  EXPECT_THAT(linear.Out, HasSubstr("\n2,"));
}

TEST(CliLaw, ZerosListTheEquilibriaWithTheirKind) {
  const CliResult r = RunCli({"law", "-f", "PES", "-m", "gravon", "--parity", "opposite", "--from",
                              "0.6", "--to", "3", "--points", "100", "--zeros"});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  const auto rows = CsvRows(r.Out);
  // The column names and two equilibria.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"r", "kind"}));
  // Accepts 0.9960 to 0.9970, so small numerical changes in the search do not break the test.
  EXPECT_NEAR(static_cast<double>(Exact(rows[1][0])), 0.9965, 5e-4);
  EXPECT_EQ(rows[1][1], "stable");
  EXPECT_EQ(rows[2][1], "unstable");

  // Finding no equilibrium is a valid result: the two heading lines still appear and the exit code
  // is 0.
  const CliResult none = RunCli({"law", "-f", "E", "-m", "taon", "--parity", "same", "--from",
                                 "0.1", "--to", "10", "--points", "20", "--zeros"});
  EXPECT_EQ(none.ExitCode, 0);
  EXPECT_EQ(none.Out, "# orbenza " ORBENZA_VERSION ": formula=E mode=taon omit=none\nr,kind\n");
}

TEST(CliLaw, AFaultNamesItselfInItsRowAndEndsWithCode3) {
  // The points are 0, 0.5 and 1, and only the first divides by zero. The row for r = 1 must still
  // be there, so a fault does not end the table.
  const CliResult r = RunCli({"law", "-f", "E", "-m", "gravon", "--parity", "opposite", "--from",
                              "0", "--to", "1", "--points", "3"});
  EXPECT_EQ(r.ExitCode, 3);
  const auto rows = CsvRows(r.Out);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1], (std::vector<std::string>{"0", "Invalid floating point operation",
                                               "Floating point division by zero"}));
  EXPECT_EQ(rows[3][0], "1");
  // Both cells of the row hold a fault, yet standard error has one line for that distance, with
  // the fault of the interaction.
  EXPECT_EQ(r.Err, "orbenza-cli: r=0: Invalid floating point operation\n");

  // With --zeros there is no cell to hold a fault. The table stays empty, and the message on
  // standard error and code 3 tell this apart from a range without equilibria.
  const CliResult zeroB = RunCli({"law", "-f", "PES", "-m", "gravon", "--parity", "opposite",
                                  "--B", "0", "--from", "0.5", "--to", "3", "--points", "10",
                                  "--zeros"});
  EXPECT_EQ(zeroB.ExitCode, 3);
  EXPECT_EQ(zeroB.Out,
            "# orbenza " ORBENZA_VERSION ": formula=PES mode=gravon omit=none\nr,kind\n");
  EXPECT_THAT(zeroB.Err, HasSubstr("r=0.5: Floating point division by zero"));
}

// The law's first line has only the keys that act on it: no Cool, time step,
// steps or file.
TEST(CliLaw, TheFirstLineNamesFormulaModeAndTheGroupsSwitchedOff) {
  // The expected lines show that the input is normalised: "3-5,1+6" comes out in the order
  // 1+6,3-5, and "pe" and "Gravon" are accepted in any case but printed in their standard
  // spelling.
  const struct {
    std::vector<std::string> Options;
    std::string Line;
  } cases[] = {
      {{"-f", "PES", "-m", "taon", "--omit", "3-5,1+6"}, "formula=PES mode=taon omit=1+6,3-5"},
      {{"-f", "pe", "-m", "Gravon", "--zeros"}, "formula=PE mode=gravon omit=none"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"law", "--parity", "same", "--from", "1", "--to", "2",
                                     "--points", "2"};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    const CliResult r = RunCli(args);
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Out.substr(0, r.Out.find('\n')), "# orbenza " ORBENZA_VERSION ": " + c.Line);
  }
}

TEST(CliLaw, BadOptionsGiveTheUsage) {
  // Valid as far as it goes but without a range or a number of points, so each case adds its own
  // and has only one mistake to be reported.
  const std::vector<std::string> base = {"law", "-f", "PES", "-m", "gravon", "--parity", "same"};
  struct Case {
    std::vector<std::string> Extra;
    std::string Message;
  };
  const Case cases[] = {
      {{"--to", "2", "--points", "3"}, "missing --from"},
      {{"--from", "1", "--to", "2"}, "missing --points"},
      {{"--from", "1", "--to", "2", "--points", "0"}, "--points"},
      {{"--from", "2", "--to", "1", "--points", "3"}, "--from must not be beyond --to"},
      {{"--from", "-1", "--to", "1", "--points", "3"}, "--from and --to must be"},
      {{"--from", "0", "--to", "1", "--points", "3", "--spacing", "log"}, "--spacing log needs"},
      {{"--from", "1", "--to", "2", "--points", "3", "--spacing", "cubic"}, "--spacing must be"},
      {{"--from", "1", "--to", "2", "--points", "3", "--B", "one"}, "--B"},
      {{"--from", "1", "--to", "2", "--points", "3", "extra"}, "unexpected argument 'extra'"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = base;
    args.insert(args.end(), c.Extra.begin(), c.Extra.end());
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.ExitCode, 1) << c.Message;
    EXPECT_THAT(r.Err, HasSubstr(c.Message));
    EXPECT_THAT(r.Err, HasSubstr("Usage: orbenza-cli law"));
    // Options are checked before anything is written, so not even the heading line may appear.
    EXPECT_EQ(r.Out, "");
  }
  // Kept out of the table because `base` already contains a valid --parity.
  const CliResult parity = RunCli({"law", "-f", "E", "-m", "gravon", "--parity", "odd", "--from",
                                   "1", "--to", "2", "--points", "2"});
  EXPECT_EQ(parity.ExitCode, 1);
  EXPECT_THAT(parity.Err, HasSubstr("--parity must be same or opposite, not 'odd'"));
}

}  // namespace
}  // namespace orbenza::testing
