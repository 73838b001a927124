// run --summary and --set: the summary agrees with the run's other outputs
// (the final file, the per-step diagnostics), and --set changes exactly the
// parameters it names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "CliRunner.h"
#include "analysis/Diagnostics.h"
#include "analysis/StepError.h"
#include "exchange/Sha256.h"
#include "state/ConfigFile.h"
#include "state/NumberText.h"

namespace orbenza::testing {
namespace {

using ::testing::HasSubstr;

// The value of `key` in a flat JSON object: the string's text, or the bare
// token (a number or null).
std::string Field(const std::string& json, const std::string& key) {
  // The quotes and the colon belong to the search text, so looking for "fault" does not stop at
  // "fault_step". The single space after the colon must match the writer's layout.
  const std::string name = "\"" + key + "\": ";
  const std::size_t at = json.find(name);
  if (at == std::string::npos) return "<missing>";
  const std::size_t start = at + name.size();
  // A string ends at the next quote, so this suits only values without escaped quotes. A bare
  // token ends at the next comma or closing brace.
  if (json[start] == '"') return json.substr(start + 1, json.find('"', start + 1) - start - 1);
  return json.substr(start, json.find_first_of(",}", start) - start);
}

// Column `column` of every row of a diagnostics file.
std::vector<std::string> Column(const std::string& text, int column) {
  std::vector<std::string> cells;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // Comment lines, blank lines and the heading that starts with "step," hold no data, so the
    // result has one cell per step row.
    if (line.empty() || line[0] == '#' || line.rfind("step,", 0) == 0) continue;
    std::istringstream row(line);
    std::string cell;
    // Columns count from 0. For column 5 the loop reads six cells, each overwriting the last, and
    // keeps the sixth.
    for (int c = 0; c <= column; ++c) std::getline(row, cell, ',');
    cells.push_back(cell);
  }
  return cells;
}

TEST(CliSummary, AgreesWithTheFinalFileAndTheDiagnosticsOfEveryStep) {
  TempFolder folder;
  SaveState(ThreeMovingSlots(), folder.Path("in.orbz"));
  const CliResult r =
      RunCli({"run", folder.Path("in.orbz"), "-f", "PES", "-m", "taon", "-n", "200", "-o",
              folder.Path("out.orbz"), "--diagnostics", folder.Path("d.csv"), "--summary",
              folder.Path("s.json")});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  const std::string json = ReadBytes(folder.Path("s.json"));
  const std::string file = ReadBytes(folder.Path("out.orbz"));
  EXPECT_EQ(Field(json, "sha256"), exchange::Sha256Hex(file.data(), file.size()));

  FormulaSettings pes;
  pes.Formula = FormulaKind::PES;
  pes.TaonMode = true;
  const analysis::Diagnostics final = analysis::Diagnose(LoadState(folder.Path("out.orbz")), pes);
  EXPECT_EQ(Field(json, "final_kinetic"), FormatExact(*final.Kinetic.Value, '.'));
  EXPECT_EQ(Field(json, "final_total"), FormatExact(*final.Total.Value, '.'));
  EXPECT_EQ(Field(json, "present"), "3");
  EXPECT_EQ(Field(json, "annihilations"), "0");
  EXPECT_EQ(Field(json, "fault"), "null");
  EXPECT_EQ(Field(json, "fault_step"), "null");

  // The extremes over the 201 rows of the diagnostics (step 0 to 200).
  const std::string diagnostics = ReadBytes(folder.Path("d.csv"));
  const std::vector<std::string> errors = Column(diagnostics, 5), distances = Column(diagnostics, 15);
  ASSERT_EQ(errors.size(), 201u);
  Extended maxError = 0, minDistance = INFINITY;
  for (const std::string& e : errors) maxError = std::fmax(maxError, std::fabs(*ParseExact(e, '.')));
  for (const std::string& d : distances) minDistance = std::fmin(minDistance, *ParseExact(d, '.'));
  EXPECT_EQ(Field(json, "max_relative_error"), FormatExact(maxError, '.'));
  EXPECT_EQ(Field(json, "min_distance"), FormatExact(minDistance, '.'));
  EXPECT_GT(maxError, 0);
}

// The summary names what produced the run with the keys of the first line of
// the run's CSV files: the effective settings, the time step given, the steps
// asked for and the file run (its name with a blank, so quoted in the line).
TEST(CliSummary, NamesTheRunsOriginWithTheKeysOfTheCsvFirstLine) {
  TempFolder folder;
  const std::string input = folder.Path("the start.orbz");
  SaveState(ThreeMovingSlots(), input);
  const CliResult r = RunCli({"run", input, "-f", "pes", "-m", "taon", "--omit", "2", "--cool",
                              "--dt", "0.0005", "-n", "12", "--summary", folder.Path("s.json"),
                              "--diagnostics", folder.Path("d.csv")});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  const std::string json = ReadBytes(folder.Path("s.json"));
  const std::string bytes = ReadBytes(input);
  const std::string sha = exchange::Sha256Hex(bytes.data(), bytes.size());
  const std::pair<const char*, std::string> fields[] = {
      {"orbenza", ORBENZA_VERSION}, {"formula", "PES"}, {"mode", "taon"},
      {"omit", "2"},                {"cool", "on"},   {"integrator", "euler"}, {"dt", "5e-04"},
      {"steps", "12"},              {"source", input},  {"source_sha256", sha}};
  for (const auto& [key, value] : fields) EXPECT_EQ(Field(json, key), value) << key;
  const std::string diagnostics = ReadBytes(folder.Path("d.csv"));
  EXPECT_EQ(diagnostics.substr(0, diagnostics.find('\n')),
            "# orbenza " ORBENZA_VERSION ": formula=PES mode=taon omit=2 cool=on integrator=euler dt=5e-04 "
            "steps=12 source=\"" + input + "\" sha256=" + sha);
}

// The table of the documentation, through the batch program: its largest
// relative error is the analysis library's, bit for bit.
TEST(CliSummary, TheEccentricPairsErrorIsTheLibrarys) {
  TempFolder folder;
  SaveState(analysis::EccentricPair(0.02L), folder.Path("pair.orbz"));
  const CliResult r = RunCli({"run", folder.Path("pair.orbz"), "-n", "500", "-f", "E", "-m",
                              "gravon", "--summary", folder.Path("s.json")});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  const analysis::Outcome<Extended> error =
      analysis::MaxRelativeEnergyError(analysis::EccentricPair(0.02L), StepSettings{}, 500);
  ASSERT_TRUE(error.Ok());
  EXPECT_EQ(Field(ReadBytes(folder.Path("s.json")), "max_relative_error"),
            FormatExact(*error.Value, '.'));
}

// Covers both ways a run can lose its normal course: a fault, which ends it early with exit code
// 3, and an annihilation, after which it goes on to exit code 0.
TEST(CliSummary, AFaultAndAnAnnihilationAreReported) {
  TempFolder folder;
  // Slot 1 runs into slot 3 and sits on it after step 3; step 4 then fails.
  SaveState(MakeState({{.Slot = 1, .A = 0, .B = 0, .X = 0, .Ux = 1}, {.Slot = 3, .A = 0, .B = 0, .X = 3}},
                      1.0L),
            folder.Path("fault.orbz"));
  // With Dt 1 and Ux 1, slot 1 goes from X 0 to 3 in three steps. The 50 steps asked for are
  // therefore not reached, yet the summary must still be written.
  CliResult r = RunCli({"run", folder.Path("fault.orbz"), "-n", "50", "--summary", folder.Path("f.json")});
  ASSERT_EQ(r.ExitCode, 3);
  const std::string faulted = ReadBytes(folder.Path("f.json"));
  EXPECT_EQ(Field(faulted, "fault_step"), "4");
  // Ties the two reports together: the fault text from the summary must appear in standard error
  // behind the same step number.
  EXPECT_THAT(r.Err, HasSubstr("step 4: " + Field(faulted, "fault")));

  // Slots 1 and 2 meet and annihilate; 3 and 5 fly on.
  SaveState(MakeState({{.Slot = 1, .A = 0, .B = 0, .X = 0, .Ux = 1},
                       {.Slot = 2, .A = 0, .B = 0, .X = 0.5},
                       {.Slot = 3, .A = 0, .B = 0, .X = 5, .Y = 1, .Uy = 0.1L},
                       {.Slot = 5, .A = 0, .B = 0, .X = 5, .Y = 1, .Z = 0.5, .Uy = 0.1L}},
                      0.01L, 0.01L, 1),
            folder.Path("pair.orbz"));
  // At speed 1 and Dt 0.01, slot 1 needs about 50 steps to reach slot 2 at X 0.5, well inside the
  // 200. Slots 3 and 5 share one velocity and stay 0.5 apart, far beyond the annihilation distance
  // of 0.01. One event removes two slots, which leaves 2 of 4.
  r = RunCli({"run", folder.Path("pair.orbz"), "-n", "200", "--summary", folder.Path("p.json")});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  const std::string pair = ReadBytes(folder.Path("p.json"));
  EXPECT_EQ(Field(pair, "present"), "2");
  EXPECT_EQ(Field(pair, "annihilations"), "1");
  EXPECT_EQ(Field(pair, "fault"), "null");
}

// Slots in Changed must end up with Value, and the others must keep what they started with. The
// member pointer lets one loop check whichever parameter a case names.
struct SetCase {
  std::vector<std::string> Sets;
  // The parameter that changes and the slots whose value it takes.
  SlotArray<Extended> ParticleTable::*Field;
  std::vector<int> Changed;
  Extended Value;
};

TEST(CliSet, ChangesTheNamedParameterOfThePresentSlotsNamed) {
  // Without a slot list, a setting reaches the present slots 1, 2 and 5. The range 5-60 also names
  // absent slots, but only slot 5 may change there.
  const SetCase cases[] = {
      {{"A=1.5"}, &ParticleTable::A, {1, 2, 5}, 1.5L},
      {{"slots=1-2:C=4"}, &ParticleTable::C, {1, 2}, 4},
      {{"slots=2,5-60:F=-0.25"}, &ParticleTable::F, {2, 5}, -0.25L},
      {{"D=7", "slots=5:D=8"}, &ParticleTable::D, {1, 2}, 7},  // the later one wins on slot 5
  };
  for (const SetCase& c : cases) {
    TempFolder folder;
    SimulationState start = ThreeMovingSlots();
    // Slot 4 gets values without being present. The cases A=1.5 and D=7 name no slots, so they
    // show that the 9 survives in an absent slot.
    start.Table.A[4] = start.Table.C[4] = start.Table.D[4] = start.Table.F[4] = 9;  // an absent slot
    SaveState(start, folder.Path("in.orbz"));
    // Zero steps: nothing moves, so a difference between input and output can come only from
    // --set.
    std::vector<std::string> args{"run", folder.Path("in.orbz"), "-n", "0", "-o", folder.Path("out.orbz")};
    for (const std::string& s : c.Sets) args.insert(args.end(), {"--set", s});
    const CliResult r = RunCli(args);
    ASSERT_EQ(r.ExitCode, 0) << c.Sets[0] << ": " << r.Err;
    const SimulationState out = LoadState(folder.Path("out.orbz"));
    for (int slot = 1; slot <= kSlotCount; ++slot) {
      const bool changed = std::find(c.Changed.begin(), c.Changed.end(), slot) != c.Changed.end();
      const Extended expected = changed ? c.Value : (start.Table.*c.Field)[slot];
      // Value holds just the first setting's 7. Slot 5 is checked against the 8 of the second
      // setting and skips the general comparison.
      if (c.Sets.size() == 2 && slot == 5) {
        EXPECT_EQ((out.Table.*c.Field)[slot], 8) << c.Sets[1];
        continue;
      }
      EXPECT_EQ((out.Table.*c.Field)[slot], expected) << c.Sets[0] << " slot " << slot;
    }
  }
}

TEST(CliSet, RejectsWhatDoesNotFit) {
  TempFolder folder;
  SaveState(ThreeMovingSlots(), folder.Path("in.orbz"));
  // In order: an unknown parameter, no value, a value that is no number, slot 0, a reversed range,
  // slots without a setting, a slot above 60, and an empty slot list.
  for (const char* text : {"G=1", "A", "A=abc", "slots=0-3:A=1", "slots=5-2:A=1", "slots=1-3",
                           "slots=1-61:B=2", "slots=:A=1"}) {
    const CliResult r = RunCli({"run", folder.Path("in.orbz"), "-n", "1", "--set", text});
    EXPECT_EQ(r.ExitCode, 1) << text;
    // The message must quote the argument as typed, so a user with several --set options can tell
    // which one was refused.
    EXPECT_THAT(r.Err, HasSubstr(text)) << text;
  }
}

}  // namespace
}  // namespace orbenza::testing
