// run: the final configuration is what the window's engine gives for the same
// steps, the trajectory holds the states between, a fault keeps the last
// complete step.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "CliRunner.h"
#include "dynamics/StepEngine.h"
#include "state/ConfigFile.h"
#include "state/Errors.h"
#include "state/NumberText.h"

namespace orbenza::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// Checks the run command against StepEngine driven directly in this process: both start from the
// same configuration file, and the results must agree exactly, with no tolerance. RunEngine plays
// the reference run and hands each completed state to a callback, from which the tests build the
// trajectory rows they expect. ParseTrajectory turns the program's table back into rows, and
// ExpectSameRows compares the two lists by position, so both must hold steps and slots in the same
// order. Further tests cover zero steps, a step that fails midway and the progress bar.
struct EngineRun {
  SimulationState State;
  std::int64_t Completed = 0;
  std::optional<std::string> Fault;  // the error's text when a step failed
};

// What the window's engine makes of `file`: loaded as Open loads it, then
// `steps` steps; `each` sees the state after every complete step.
template <typename Each>
EngineRun RunEngine(const std::string& file, std::int64_t steps, const StepSettings& settings,
                    std::optional<Extended> dt, int threads, Each each) {
  EngineRun run;
  run.State.SlotCount = kSlotCount;
  ReadConfiguration(run.State, file);
  LoadSnapshot(run.State);
  // The override comes after LoadSnapshot, because loading sets the step from the file and would
  // replace it.
  if (dt) run.State.Dt = *dt;
  StepEngine engine(threads);
  std::int32_t count = 0;
  // Only a FloatingPointError counts as a failed step; another exception leaves this function and
  // fails the test.
  try {
    while (run.Completed < steps) {
      engine.Step(run.State, settings, count);
      // Counted only once Step has returned, so a throw in the fourth step leaves Completed at 3
      // and the callback never sees the failed step.
      ++run.Completed;
      each(run.State, run.Completed);
    }
  } catch (const FloatingPointError& error) {
    // The state is returned as Step left it when it threw; the fault test compares it with the
    // file the program wrote.
    run.Fault = error.what();
  }
  return run;
}

// For tests that need only the end state: the callback does nothing.
EngineRun RunEngine(const std::string& file, std::int64_t steps, const StepSettings& settings,
                    std::optional<Extended> dt = std::nullopt, int threads = 0) {
  return RunEngine(file, steps, settings, dt, threads, [](const SimulationState&, std::int64_t) {});
}

// Goes through the same writer as the input files, so two equal states give equal bytes. The file
// `name` is overwritten, so it must be a scratch name and not the output under test.
std::string FileOf(SimulationState state, const std::string& name) {
  SaveState(std::move(state), name);
  return ReadBytes(name);
}

// Each case states the run twice: Options for the program, the other members for the engine. They
// have to be changed together. Where an option is absent, the member pins the program's default,
// as the 1000 steps of the case without options do.
struct RunCase {
  std::string Name;
  std::vector<std::string> Options;
  std::int64_t Steps;
  StepSettings Settings;
  std::optional<Extended> Dt;
  int Threads = 0;
};

// The three omit flags follow the order 1+6, 2, 3-5, and true means left out.
StepSettings Settings(FormulaKind formula, bool taon = false, bool omit16 = false,
                      bool omit2 = false, bool omit35 = false, bool cool = false) {
  StepSettings s;
  s.Formula = {formula, taon, omit16, omit2, omit35};
  s.Cool = cool;
  return s;
}

// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages
// instead of the raw bytes of the struct.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.Name; }

class CliRunMatchesEngine : public ::testing::TestWithParam<RunCase> {};

TEST_P(CliRunMatchesEngine, FinalFileEqualsTheEnginesByteForByte) {
  const RunCase& c = GetParam();
  TempFolder folder;
  const std::string input = folder.Path("in.orbz"), output = folder.Path("out.orbz");
  SaveState(FourParticles(), input);
  std::vector<std::string> args = {"run", input, "-o", output};
  args.insert(args.end(), c.Options.begin(), c.Options.end());

  CliResult r = RunCli(args);
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(r.Err, "");
  // The reference run reads the file the program read, not the state in memory, so both sides go
  // through the same load.
  EngineRun expected = RunEngine(input, c.Steps, c.Settings, c.Dt, c.Threads);
  ASSERT_FALSE(expected.Fault);
  EXPECT_EQ(ReadBytes(output), FileOf(expected.State, folder.Path("expected.orbz")));
  // Guards against an empty success: if neither side moved anything, the comparison above would
  // still hold.
  EXPECT_NE(ReadBytes(output), ReadBytes(input));
  // MatchesRegex must match the whole text, so a further line on standard output fails too. Only
  // the time and the speed are left open.
  EXPECT_THAT(r.Out, MatchesRegex(std::to_string(c.Steps) +
                                  " steps in [0-9.]+ s, [0-9]+ steps/s, 4 slots present, "
                                  "0 annihilations\n"));
}

// The rows vary the spelling as well as the settings: short options with the value attached or
// apart, long ones with an equals sign, names in mixed case, and groups listed as 3-5,2 out of
// order. The thread counts 1 and 3 are passed to the engine as well. The last argument makes each
// row's Name part of the test's name, so names must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Options, CliRunMatchesEngine,
    ::testing::Values(
        RunCase{"Defaults", {}, 1000, Settings(FormulaKind::E), std::nullopt},
        RunCase{"PeTaon",
                {"-f", "PE", "-m", "taon", "-n", "200"},
                200,
                Settings(FormulaKind::PE, true),
                std::nullopt},
        RunCase{"PesGravonLongForms",
                {"--formula=PES", "--mode=gravon", "--steps=120"},
                120,
                Settings(FormulaKind::PES),
                std::nullopt},
        RunCase{"PesOmit16",
                {"-fPES", "--omit", "1+6", "-n", "80"},
                80,
                Settings(FormulaKind::PES, false, true),
                std::nullopt},
        RunCase{"PesOmit2And35Cool",
                {"-f", "PES", "--omit", "3-5,2", "--cool", "-m", "taon", "-n", "80"},
                80,
                Settings(FormulaKind::PES, true, false, true, true, true),
                std::nullopt},
        RunCase{"NamesInAnyCase",
                {"-f", "pes", "-m", "Taon", "-n", "80"},
                80,
                Settings(FormulaKind::PES, true),
                std::nullopt},
        RunCase{"NamesInAnyCaseLongForms",
                {"--formula=pE", "--mode=GRAVON", "-n", "80"},
                80,
                Settings(FormulaKind::PE),
                std::nullopt},
        RunCase{
            "DtOverride", {"--dt", "0.004", "-n", "150"}, 150, Settings(FormulaKind::E), 0.004L},
        RunCase{"OneThread",
                {"-f", "PES", "-j", "1", "-n", "60"},
                60,
                Settings(FormulaKind::PES),
                std::nullopt,
                1},
        RunCase{"ThreeThreads",
                {"-f", "PES", "--threads=3", "-n", "60"},
                60,
                Settings(FormulaKind::PES),
                std::nullopt,
                3}),
    [](const auto& info) { return info.param.Name; });

// With no step taken, equal bytes show that loading and writing alone lose nothing of the
// configuration.
TEST(CliRun, ZeroStepsWritesTheLoadedConfigurationBack) {
  TempFolder folder;
  const std::string input = folder.Path("in.orbz"), output = folder.Path("out.orbz");
  SaveState(FourParticles(), input);
  CliResult r = RunCli({"run", input, "-n0", "-o", output});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(ReadBytes(output), ReadBytes(input));
  EXPECT_THAT(r.Out, HasSubstr("0 steps in"));
}

// Slots 1 and 2 close in and annihilate; slots 3 and 5 share a parity and stay.
SimulationState Collision() {
  // Slot 1 covers 0.01 per step (speed 1, step 0.01) towards slot 2, which is 0.5 away, so they
  // come within the annihilation distance of 0.01 after about 50 steps. Slots 3 and 5 are only
  // 0.001 apart, well inside that distance, but move alike and remain, which leaves two slots
  // present.
  return MakeState(
      {{.Slot = 1, .A = 0, .B = 0, .X = 0, .Ux = 1},
       {.Slot = 2, .A = 0, .B = 0, .X = 0.5},
       {.Slot = 3, .A = 0, .B = 0, .X = 5, .Y = 1, .Uy = 0.1L, .Uz = -0.3L},
       {.Slot = 5, .A = 0, .B = 0, .X = 5, .Y = 1, .Z = 0.001, .Uy = 0.1L, .Uz = -0.3L}},
      0.01L, 0.01L, 1);
}

// Values holds x, y, z, ux, uy, uz in the order of the file's columns; AppendExpectedRows fills it
// in the same order.
struct TrajectoryRow {
  std::int64_t Step;
  int Slot;
  std::array<Extended, 6> Values;
};

// The rows of a trajectory; `origin` receives its first line, `header` the column names.
std::vector<TrajectoryRow> ParseTrajectory(const std::string& text, std::string& origin,
                                           std::string& header) {
  std::istringstream in(text);
  std::getline(in, origin);
  std::getline(in, header);
  std::vector<TrajectoryRow> rows;
  // The first two lines have been taken off already, so each line from here on is a data row:
  // step, slot, then six numbers.
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string field;
    TrajectoryRow row{};
    std::getline(fields, field, ',');
    row.Step = std::stoll(field);
    std::getline(fields, field, ',');
    row.Slot = std::stoi(field);
    for (Extended& v : row.Values) {
      std::getline(fields, field, ',');
      // The text is read back at full precision with a point as decimal sign, since the rows are
      // later compared for exact equality. A field that cannot be read is reported and counted as
      // 0, and parsing goes on.
      auto value = ParseExact(field, '.');
      EXPECT_TRUE(value) << field;
      v = value.value_or(0);
    }
    rows.push_back(row);
  }
  return rows;
}

// Slots count from 1 and are added in rising order, present ones only. The comparison goes by
// position, so this order is part of what the trajectory must keep.
void AppendExpectedRows(const SimulationState& s, std::int64_t step,
                        std::vector<TrajectoryRow>& rows) {
  const ParticleTable& t = s.Table;
  for (int slot = 1; slot <= kSlotCount; ++slot)
    if (s.IsPresent(slot))
      rows.push_back(
          {step, slot, {t.X[slot], t.Y[slot], t.Z[slot], t.Ux[slot], t.Uy[slot], t.Uz[slot]}});
}

void ExpectSameRows(const std::vector<TrajectoryRow>& actual,
                    const std::vector<TrajectoryRow>& expected) {
  // The sizes must agree before the loop indexes both lists. A failure here leaves only this
  // helper; the calling test goes on.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 2));
    EXPECT_EQ(actual[i].Step, expected[i].Step);
    EXPECT_EQ(actual[i].Slot, expected[i].Slot);
    for (std::size_t c = 0; c < 6; ++c) EXPECT_EQ(actual[i].Values[c], expected[i].Values[c]);
  }
}

TEST(CliRun, TrajectoryHoldsEveryKthStateAndAnnihilationsAreCounted) {
  TempFolder folder;
  const std::string input = folder.Path("in.orbz"), trajectory = folder.Path("t.csv");
  SaveState(Collision(), input);
  // Long enough for a table of some hundred kilobytes; the last step, 2999, is
  // recorded although it is not a multiple of --every.
  CliResult r = RunCli({"run", input, "-n", "2999", "--trajectory", trajectory, "--every", "2"});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_THAT(r.Out, MatchesRegex("2999 steps in .* 2 slots present, 1 annihilation\n"));

  std::vector<TrajectoryRow> expected;
  SimulationState start;
  start.SlotCount = kSlotCount;
  ReadConfiguration(start, input);
  LoadSnapshot(start);
  // The callback of RunEngine first runs after step 1, so the rows for step 0 are taken from a
  // separate load of the input.
  AppendExpectedRows(start, 0, expected);
  EngineRun run = RunEngine(input, 2999, StepSettings{}, std::nullopt, 0,
                            [&](const SimulationState& s, std::int64_t step) {
                              // 2999 is odd, so without the second condition the last recorded
                              // state would be missing from the expected rows.
                              if (step % 2 == 0 || step == 2999)
                                AppendExpectedRows(s, step, expected);
                            });
  ASSERT_FALSE(run.State.IsPresent(1));  // the fixture does annihilate within the run
  std::string origin, header;
  std::vector<TrajectoryRow> rows = ParseTrajectory(ReadBytes(trajectory), origin, header);
  EXPECT_THAT(origin, MatchesRegex("# orbenza " ORBENZA_VERSION
                                   ": formula=E mode=gravon omit=none cool=off integrator=euler dt=0.01 "
                                   "steps=2999 source=.*in.orbz sha256=[0-9a-f]{64}"));
  EXPECT_EQ(header, "step,slot,x,y,z,ux,uy,uz");
  ExpectSameRows(rows, expected);
  // The even steps 0 to 2998 and step 2999 make 1501 recorded states with at least two rows each,
  // so 3002 rows or more. The check keeps the table from shrinking unnoticed if the run is
  // shortened.
  EXPECT_GT(ReadBytes(trajectory).size(), 100000u);
}

// Slot 1 runs into slot 3 and sits on it after step 3; step 4 then fails.
SimulationState CoincidenceAtStepFour() {
  // With speed 1 and step 1, slot 1 stands at 1, 2 and 3 after the first three steps, exactly on
  // slot 3. Annihilation stays off by MakeState's default, so the pair is still there when step 4
  // begins.
  return MakeState(
      {{.Slot = 1, .A = 0, .B = 0, .X = 0, .Ux = 1}, {.Slot = 3, .A = 0, .B = 0, .X = 3}}, 1.0L);
}

TEST(CliRun, AFaultKeepsTheLastCompleteStepInTheOutputs) {
  TempFolder folder;
  const std::string input = folder.Path("in.orbz"), output = folder.Path("out.orbz"),
                    trajectory = folder.Path("t.csv");
  SaveState(CoincidenceAtStepFour(), input);
  CliResult r = RunCli(
      {"run", input, "-n", "50", "-o", output, "--trajectory", trajectory, "--every", "2"});

  // Steps 0 and 2, and 3: the last complete one.
  std::vector<TrajectoryRow> expected;
  EngineRun run = RunEngine(input, 50, StepSettings{}, std::nullopt, 0,
                            [&](const SimulationState& s, std::int64_t step) {
                              if (step % 2 == 0 || step == 3) AppendExpectedRows(s, step, expected);
                            });
  ASSERT_TRUE(run.Fault);
  // Pins the fixture: if the engine failed at another step, the step numbers written out below
  // would no longer fit.
  ASSERT_EQ(run.Completed, 3);
  EXPECT_EQ(r.ExitCode, 3);
  // The message names the step that failed, one after the last complete one: 3 + 1 = 4. The exit
  // code 3 differs from the 2 that refused settings give.
  EXPECT_EQ(r.Err, "orbenza-cli: step 4: " + *run.Fault + "\n");
  EXPECT_THAT(r.Out, HasSubstr("3 steps in"));
  EXPECT_EQ(run.State.Table.X[1], 3);
  EXPECT_EQ(ReadBytes(output), FileOf(run.State, folder.Path("expected.orbz")));

  std::string origin, header;
  std::vector<TrajectoryRow> rows = ParseTrajectory(ReadBytes(trajectory), origin, header);
  // The erase below removes two rows, which needs at least two to be there.
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0].Step, 0);
  EXPECT_EQ(rows.back().Step, 3);
  // The callback collected only steps 2 and 3, so the two rows of step 0, one per slot, are
  // dropped before comparing.
  rows.erase(rows.begin(), rows.begin() + 2);  // step 0: the loaded state
  ExpectSameRows(rows, expected);
}

TEST(CliRun, ProgressBarOnlyOnATerminal) {
  TempFolder folder;
  const std::string input = folder.Path("in.orbz");
  SaveState(FourParticles(), input);

  // Only standard error is a terminal here; standard output still goes to a file and carries the
  // summary alone.
  CliResult terminal = RunCliWithTerminal({"run", input, "-n", "3000"});
  ASSERT_EQ(terminal.ExitCode, 0);
  EXPECT_THAT(terminal.Err, HasSubstr("100%  3000/3000 steps"));
  EXPECT_THAT(terminal.Err, MatchesRegex(".*3000/3000 steps  [0-9]+ steps/s  0:00 left.*"));
  EXPECT_THAT(terminal.Out, HasSubstr("3000 steps in"));

  CliResult file = RunCli({"run", input, "-n", "3000"});
  ASSERT_EQ(file.ExitCode, 0);
  // RunCli has already moved the settings line out of Err, so an empty text means that no part of
  // the bar was written.
  EXPECT_EQ(file.Err, "");
}

}  // namespace
}  // namespace orbenza::testing
