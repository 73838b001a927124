// run --diagnostics and show: the quantities are the analysis library's for
// the states of the run, the header says whether energy is conserved.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "CliRunner.h"
#include "analysis/Diagnostics.h"
#include "exchange/Sha256.h"
#include "state/ConfigFile.h"
#include "state/NumberText.h"

namespace orbenza::testing {
namespace {

using ::testing::HasSubstr;

// The tests save a state to a temporary folder, run a command on it and check what it wrote, with
// Lines and Cells splitting the diagnostics file. That file opens with three lines, the run's
// settings, the energy verdict and the column names, so its rows start at lines[3]. Where expected
// numbers come from analysis::Diagnose, they are compared as FormatExact text and must agree to
// the last digit. The formula settings given to Diagnose therefore have to match the options of
// the run.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// getline yields no cell after a final comma, so "a,b," would give two cells. The extra push makes
// it three, which keeps the cell count right when the last column is empty.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::istringstream in(line);
  std::string cell;
  while (std::getline(in, cell, ',')) cells.push_back(cell);
  if (!line.empty() && line.back() == ',') cells.push_back("");
  return cells;
}

// The tests address the 17 columns by index: 2 kinetic, 3 potential, 4 total, 5 relative_error, 15
// min_distance, 16 present. A column added or moved here shifts those indices.
const char kHeader[] =
    "step,time,kinetic,potential,total,relative_error,px,py,pz,lx,ly,lz,cx,cy,cz,min_distance,"
    "present";

TEST(CliDiagnostics, RowsAreTheLibrarysQuantitiesOfTheRunsStates) {
  TempFolder folder;
  SaveState(ThreeMovingSlots(), folder.Path("in.orbz"));
  const CliResult r = RunCli({"run", folder.Path("in.orbz"), "-f", "PES", "-m", "taon", "-n", "30",
                              "--every", "10", "--diagnostics", folder.Path("d.csv"), "-o",
                              folder.Path("out.orbz")});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  const auto lines = Lines(ReadBytes(folder.Path("d.csv")));
  // Three opening lines and the rows of steps 0, 10, 20 and 30.
  ASSERT_EQ(lines.size(), 7u);
  const std::string input = ReadBytes(folder.Path("in.orbz"));
  EXPECT_EQ(lines[0], "# orbenza " ORBENZA_VERSION ": formula=PES mode=taon omit=none cool=off integrator=euler "
                      "dt=0.001 steps=30 source=" + folder.Path("in.orbz") + " sha256=" +
                      exchange::Sha256Hex(input.data(), input.size()));
  EXPECT_EQ(lines[1], "# energy conserved: yes");
  EXPECT_EQ(lines[2], kHeader);
  const FormulaSettings pesTaon{FormulaKind::PES, true};
  // Only the first and last rows have a saved configuration to diagnose: the input is the state of
  // step 0, and the -o file is that of step 30.
  const struct {
    std::string Line;
    SimulationState State;
  } checks[] = {{lines[3], LoadState(folder.Path("in.orbz"))},
                {lines[6], LoadState(folder.Path("out.orbz"))}};
  for (const auto& check : checks) {
    const auto cells = Cells(check.Line);
    ASSERT_EQ(cells.size(), 17u) << check.Line;
    const analysis::Diagnostics d = analysis::Diagnose(check.State, pesTaon);
    EXPECT_EQ(cells[2], FormatExact(*d.Kinetic.Value, '.'));
    EXPECT_EQ(cells[3], FormatExact(*d.Potential.Value, '.'));
    EXPECT_EQ(cells[4], FormatExact(*d.Total.Value, '.'));
    EXPECT_EQ(cells[7], FormatExact(d.Momentum.Value->Y, '.'));
    EXPECT_EQ(cells[11], FormatExact(d.AngularMomentum.Value->Z, '.'));
    EXPECT_EQ(cells[13], FormatExact(d.CentreOfMass.Value->Y, '.'));
    EXPECT_EQ(cells[15], FormatExact(*d.MinDistance.Value, '.'));
    EXPECT_EQ(cells[16], "3");
  }
  EXPECT_EQ(Cells(lines[3])[0], "0");
  EXPECT_EQ(Cells(lines[3])[5], "0");
  EXPECT_EQ(Cells(lines[6])[0], "30");
  // The time is expected as the product of step and Dt. Adding 0.001 thirty times could round
  // differently and change the exact text.
  EXPECT_EQ(Cells(lines[6])[1], FormatExact(30 * 0.001L, '.'));
  const Extended e0 = *analysis::Diagnose(checks[0].State, pesTaon).Total.Value;
  const Extended e30 = *analysis::Diagnose(checks[1].State, pesTaon).Total.Value;
  // The change of the total is divided by the size of the starting total, so the sign of the error
  // tells gain from loss even when e0 is negative. The 0 takes the place of energy carried off by
  // annihilations, as both rows show three slots present. The text is compared exactly, so
  // regrouping the terms could change the last digits.
  EXPECT_EQ(Cells(lines[6])[5], FormatExact((e30 + 0 - e0) / (e0 < 0 ? -e0 : e0), '.'));
}

// Step 0, every K-th step and the last one, 25, whose row is the diagnosis of
// the final configuration.
TEST(CliDiagnostics, TheLastStepHasARowThoughNoMultipleOfEvery) {
  TempFolder folder;
  SaveState(ThreeMovingSlots(), folder.Path("in.orbz"));
  const CliResult r = RunCli({"run", folder.Path("in.orbz"), "-f", "PE", "-n", "25", "--every",
                              "10", "--diagnostics", folder.Path("d.csv"), "-o",
                              folder.Path("out.orbz")});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  const auto lines = Lines(ReadBytes(folder.Path("d.csv")));
  ASSERT_EQ(lines.size(), 3u + 4u);
  std::vector<std::string> steps;
  for (std::size_t k = 3; k < lines.size(); ++k) steps.push_back(Cells(lines[k])[0]);
  EXPECT_EQ(steps, (std::vector<std::string>{"0", "10", "20", "25"}));
  const analysis::Diagnostics last =
      analysis::Diagnose(LoadState(folder.Path("out.orbz")), FormulaSettings{FormulaKind::PE});
  EXPECT_EQ(Cells(lines.back())[4], FormatExact(*last.Total.Value, '.'));
}

TEST(CliDiagnostics, TheFirstLineSaysWhyEnergyIsNotConserved) {
  TempFolder folder;
  SimulationState differing = ThreeMovingSlots();
  // This one difference in B spoils conservation under PE, yet the same file is expected to
  // conserve energy under PES with --omit 2. The verdict thus depends on the options as well as on
  // the state.
  differing.Table.B[5] = 1.5L;
  SaveState(differing, folder.Path("b.orbz"));
  SaveState(ThreeMovingSlots(), folder.Path("same.orbz"));
  struct Case {
    std::string File;
    std::vector<std::string> Options;
    std::string Line;
  };
  const Case cases[] = {
      {"b.orbz", {"-f", "PE"}, "# energy conserved: no (slots 1 and 5 differ in B)"},
      {"b.orbz", {"-f", "PES", "--omit", "2"}, "# energy conserved: yes"},
      {"same.orbz", {"--cool"}, "# energy conserved: no (Cool is on)"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"run", folder.Path(c.File), "-n", "2", "--diagnostics",
                                     folder.Path("d.csv")};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    const CliResult r = RunCli(args);
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const auto lines = Lines(ReadBytes(folder.Path("d.csv")));
    // Without --every each step gets a row: three opening lines, then steps 0, 1 and 2.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1], c.Line);
  }
}

// Two slots at one place: the potential cannot be evaluated, the run faults
// at its first step, and the file holds the state as loaded with the fault
// in the cells it stopped.
TEST(CliDiagnostics, AFaultFillsItsCellsAndTheFileKeepsTheCompleteSteps) {
  TempFolder folder;
  SaveState(MakeState({{.Slot = 1, .X = 1}, {.Slot = 2, .X = 1, .Ux = 2}}), folder.Path("in.orbz"));
  const CliResult r = RunCli({"run", folder.Path("in.orbz"), "-n", "5", "--diagnostics",
                              folder.Path("d.csv")});
  EXPECT_EQ(r.ExitCode, 3);
  const auto lines = Lines(ReadBytes(folder.Path("d.csv")));
  ASSERT_EQ(lines.size(), 4u);
  const auto cells = Cells(lines[3]);
  ASSERT_EQ(cells.size(), 17u);
  // Quantities that do not need the potential are still written: kinetic is 2 * 2 / 2 = 2, px is 2
  // and the smallest distance is 0. The total needs the potential and the relative error needs the
  // total, so the same fault text appears in all three cells.
  EXPECT_EQ(cells[2], "2");
  EXPECT_EQ(cells[3], "Floating point division by zero");
  EXPECT_EQ(cells[4], "Floating point division by zero");
  EXPECT_EQ(cells[5], "Floating point division by zero");
  EXPECT_EQ(cells[6], "2");
  EXPECT_EQ(cells[15], "0");
}

// Slots 1 and 2 meet and annihilate at about step 500; the relative error
// stays small because the energy they carried away is counted.
TEST(CliDiagnostics, AnAnnihilationKeepsTheRelativeErrorSmall) {
  TempFolder folder;
  // The pair starts 1 apart and closes at speed 2, so it meets after about 0.5 time units, which
  // is 500 steps of 0.001.
  SaveState(MakeState({{.Slot = 1, .X = -0.5L, .Y = 0.001L, .Ux = 1},
                       {.Slot = 2, .X = 0.5L, .Ux = -1},
                       {.Slot = 3, .Y = 2}},
                      0.001L, 0.01L, 1),
            folder.Path("in.orbz"));
  const CliResult r = RunCli({"run", folder.Path("in.orbz"), "-n", "1000", "--every", "100",
                              "--diagnostics", folder.Path("d.csv")});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_THAT(r.Out, HasSubstr("1 slots present, 1 annihilation"));
  const auto lines = Lines(ReadBytes(folder.Path("d.csv")));
  // Three opening lines and eleven rows, steps 0 to 1000 by hundreds, so there are rows both
  // before and after the annihilation.
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(Cells(lines[3])[16], "3");
  EXPECT_EQ(Cells(lines.back())[16], "1");
  for (std::size_t k = 3; k < lines.size(); ++k) {
    const Extended error = *ParseExact(Cells(lines[k])[5], '.');
    // The pair starts with a kinetic energy of 1/2 + 1/2 = 1, so dropping its energy from the
    // balance would show as a jump in the later rows.
    EXPECT_LT(error < 0 ? -error : error, 1e-2L) << lines[k];
  }
}

TEST(CliShow, PrintsTheEnergiesMomentaAndClosestPair) {
  TempFolder folder;
  // The expected values follow by hand: kinetic 9/2 + 1/2 = 5, momentum (3, 1, 0), angular
  // momentum 3 * 1 = 3 about z from slot 4 alone, and centre (0 + 1 + 3) / 3 = 1.333 along x.
  // Slots 1 and 2 are 1 apart, closer than 2 and 4.
  SaveState(MakeState({{.Slot = 1, .Ux = 3}, {.Slot = 2, .X = 1}, {.Slot = 4, .X = 3, .Uy = 1}}),
            folder.Path("in.orbz"));
  // With no option show leaves the energies out; below, -f and --energies each bring them in.
  const CliResult plain = RunCli({"show", folder.Path("in.orbz")});
  EXPECT_THAT(plain.Out, ::testing::Not(HasSubstr("Kinetic")));
  const CliResult r = RunCli({"show", folder.Path("in.orbz"), "-f", "PE"});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  const SimulationState state = LoadState(folder.Path("in.orbz"));
  const analysis::Diagnostics d = analysis::Diagnose(state, {FormulaKind::PE});
  EXPECT_THAT(r.Out, HasSubstr("\nKinetic      5\n"));
  EXPECT_THAT(r.Out, HasSubstr("\nMomentum     3  1  0\n"));
  EXPECT_THAT(r.Out, HasSubstr("\nAngular      0  0  3\n"));
  EXPECT_THAT(r.Out, HasSubstr("\nCentre       1.33333333333333  0  0\n"));
  EXPECT_THAT(r.Out, HasSubstr("\nClosest      1 (slots 1 and 2)\n"));
  EXPECT_THAT(r.Out, HasSubstr("\nConserved    yes\n"));
  // The sign is settled by the library first, so that the minus expected in the printed text is
  // known to be right.
  EXPECT_LT(*d.Potential.Value, 0);
  EXPECT_THAT(r.Out, HasSubstr("\nPotential    -"));
  EXPECT_THAT(r.Out, ::testing::StartsWith("Dt           0.001\n"));

  const CliResult energies = RunCli({"show", folder.Path("in.orbz"), "--energies"});
  EXPECT_THAT(energies.Out, HasSubstr("\nKinetic      5\n"));
  const CliResult cool = RunCli({"show", folder.Path("in.orbz"), "--cool"});
  EXPECT_THAT(cool.Out, HasSubstr("\nConserved    no (Cool is on)\n"));
  // An unknown formula name ends with exit code 1, unlike the 3 of a run that faults while
  // stepping.
  const CliResult bad = RunCli({"show", folder.Path("in.orbz"), "-f", "X"});
  EXPECT_EQ(bad.ExitCode, 1);
}

}  // namespace
}  // namespace orbenza::testing
