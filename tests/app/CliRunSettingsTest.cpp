// run with the settings kept beside the configuration: used when neither -f
// nor -m is given (and said), left alone otherwise, never fatal when malformed.

#include <gtest/gtest.h>

#include "CliRunner.h"
#include "dynamics/RunSettingsMapping.h"
#include "dynamics/StepEngine.h"
#include "state/ConfigFile.h"
#include "state/RunSettingsFile.h"

namespace orbenza::testing {
namespace {

SimulationState Pair() {
  return MakeState({{.Slot = 1, .A = 1, .B = 1, .C = 5, .D = 10, .F = 15, .X = 0, .Uy = 0.5},
                    {.Slot = 2, .A = 1, .B = 1, .C = 5, .D = 10, .F = 15, .X = 1}},
                   0.001L);
}

// The file a run of `steps` steps under `settings` leaves, through the engine itself.
std::string EngineResult(const std::string& input, const StepSettings& settings, int steps,
                         const std::string& scratch) {
  // Loads the saved file and not the state in memory, so engine and command start from the same
  // stored values.
  SimulationState state;
  state.SlotCount = kSlotCount;
  ReadConfiguration(state, input);
  LoadSnapshot(state);
  StepEngine engine;
  std::int32_t count = 0;
  for (int n = 0; n < steps; ++n) engine.Step(state, settings, count);
  // Written through the configuration writer so that the results can be compared as bytes.
  WriteConfiguration(state, scratch);
  return ReadBytes(scratch);
}

// Omit2 is set and Omit16 is not, so a case with --omit 1+6 can tell replacing the groups from
// adding to them.
RunSettings Kept() {
  return {.Formula = RunFormula::PES, .TaonMode = true, .Omit2 = true, .Cool = true};
}

StepSettings With(FormulaKind formula, bool taon, bool omit16, bool omit2, bool cool) {
  StepSettings s;
  s.Formula = {formula, taon, omit16, omit2, false};
  s.Cool = cool;
  return s;
}

struct Case {
  const char* Name;
  const char* SettingsText;  // nullptr: no settings file; "": the kept settings
  std::vector<std::string> Options;
  StepSettings Expected;
  // An empty note means that standard error must be empty.
  std::string Note;  // standard error, with "RUN" for the settings file's name
};

TEST(CliRunSettings, UsedWithoutFormulaAndModeAndSaidSo) {
  // Giving -f or -m drops all the kept settings: "-f PE" also loses taon, omit 2 and cool. In the
  // malformed case the defaults apply, yet --cool from the command line still counts.
  const Case cases[] = {
      {"used", "", {}, ToStepSettings(Kept()),
       "orbenza-cli: run settings from RUN: formula PES, mode taon, omit 2, cool\n"},
      {"--omit replaces the groups, --cool adds", "", {"--omit", "1+6"},
       With(FormulaKind::PES, true, true, false, true),
       "orbenza-cli: run settings from RUN: formula PES, mode taon, omit 1+6, cool\n"},
      {"-f given", "", {"-f", "PE"}, With(FormulaKind::PE, false, false, false, false), ""},
      {"-m given", "", {"-m", "taon"}, With(FormulaKind::E, true, false, false, false), ""},
      {"ignored on request", "", {"--ignore-run-settings"}, StepSettings{}, ""},
      {"none beside the file", nullptr, {}, StepSettings{}, ""},
      {"malformed", "[Run]\nFormula=Q\n", {"--cool"}, With(FormulaKind::E, false, false, false, true),
       "orbenza-cli: RUN not used: line 2: Formula must be E, PE or PES, not 'Q'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TempFolder folder;
    const std::string input = folder.Path("pair.orbz"), output = folder.Path("out.orbz");
    // The command looks for exactly this name beside pair.orbz, both dots included.
    const std::string settings = folder.Path("pair..run");
    SaveState(Pair(), input);
    // The null check has to come first, since the next line reads the text's first character.
    if (c.SettingsText)
      WriteBytes(settings, *c.SettingsText ? c.SettingsText : FormatRunSettings(Kept()));
    std::vector<std::string> args = {"run", input, "-n", "50", "-o", output};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    const CliResult r = RunCli(args);
    // Holds for the malformed settings file too, which costs a note but not the run.
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    std::string note = c.Note;
    // The folder is known only at run time, so the path is filled in here. The search is
    // case-sensitive and passes over the "run" in "run settings".
    if (const auto at = note.find("RUN"); at != std::string::npos) note.replace(at, 3, settings);
    EXPECT_EQ(r.Err, note);
    // The note could be right while the run used other settings; the bytes after 50 steps show
    // which were applied.
    EXPECT_EQ(ReadBytes(output), EngineResult(input, c.Expected, 50, folder.Path("expected.orbz")));
  }
}

}  // namespace
}  // namespace orbenza::testing
