// run with the settings kept beside the configuration: each setting from its
// option, else from NAME..run, else the default, said on standard error; a
// malformed NAME..run stops the run unless every setting is given or it is
// ignored on request.

#include <gtest/gtest.h>

#include <filesystem>

#include "CliRunner.h"
#include "dynamics/StepEngine.h"
#include "exchange/RunSettingsFile.h"
#include "state/ConfigFile.h"

namespace orbenza::testing {
namespace {

// Runs the command line program on a two-slot configuration and checks where each setting came
// from, using the settings line it prints and the file it leaves. The table test writes the
// configuration and, where a row asks for it, the settings file beside it, runs the program, then
// repeats the 50 steps in this process under the row's expected settings and compares the files
// byte for byte. The second test does the same kind of check for show and render, which print
// instead of stepping.
SimulationState Pair() {
  return MakeState({{.Slot = 1, .A = 1, .B = 1, .C = 5, .D = 10, .F = 15, .X = 0, .Uy = 0.5},
                    {.Slot = 2, .A = 1, .B = 1, .C = 5, .D = 10, .F = 15, .X = 1}},
                   0.001L);
}

// The file a run of `steps` steps under `settings` leaves, through the engine itself.
std::string EngineResult(const std::string& input, const StepSettings& settings, int steps,
                         const std::string& scratch) {
  SimulationState state;
  // The slot count is set before the file is read and LoadSnapshot follows the read, the same
  // order as LoadState; stepping starts from the working state that LoadSnapshot fills.
  state.SlotCount = kSlotCount;
  ReadConfiguration(state, input);
  LoadSnapshot(state);
  StepEngine engine;
  std::int32_t count = 0;
  for (int n = 0; n < steps; ++n) engine.Step(state, settings, count);
  WriteConfiguration(state, scratch);
  return ReadBytes(scratch);
}

// Formula, mode, groups and cooling differ from the defaults, so a run that ignored the settings
// file would leave other bytes. The scheme stays Euler, which is also the default, so for it only
// the source in brackets tells the two apart.
StepSettings Kept() {
  return {.Formula = {.Formula = FormulaKind::PES, .TaonMode = true, .Omit2 = true}, .Cool = true};
}

// The Formula members are filled by position: formula, taon, omit 1+6, omit 2, omit 3-5, the last
// always false here. Scheme keeps its default, so a row that needs another one has to change it
// afterwards.
StepSettings With(FormulaKind formula, bool taon, bool omit16, bool omit2, bool cool) {
  StepSettings s;
  s.Formula = {formula, taon, omit16, omit2, false};
  s.Cool = cool;
  return s;
}

// SettingsText has three meanings, so nullptr and "" must not be swapped. Expected is read only
// when ExitCode is 0; rows that expect a refusal leave it empty.
struct Case {
  const char* Name;
  const char* SettingsText;  // nullptr: no settings file; "": the kept settings
  std::vector<std::string> Options;
  int ExitCode;
  StepSettings Expected;  // when the run is made
  std::string Err;        // standard error, with "RUN" for the settings file's name
};

TEST(CliRunSettings, EachSettingFromItsOptionElseTheKeptFileElseTheDefault) {
  const std::string malformed = "[Run]\nFormula=PES\nMode=Taoscope\nCool=inf\n";
  // An --omit option replaces the kept set and does not add to it: the kept file omits group 2,
  // and with --omit 1+6 the line reads groups=2,3-5, so group 2 is back in. The line lists the
  // groups left in, not those omitted. The plain malformed row gives only formula and mode, so
  // three settings still depend on the file and the run stops.
  const Case cases[] = {
      {"kept",
       "",
       {},
       0,
       Kept(),
       "settings: formula=PES (pair..run), mode=taon (pair..run), groups=1+6,3-5 (pair..run), "
       "cool=on (pair..run), integrator=euler (pair..run)\n"},
      {"-f keeps the kept mode",
       "",
       {"-f", "pe"},
       0,
       With(FormulaKind::PE, true, false, true, true),
       "settings: formula=PE (option), mode=taon (pair..run), groups=1+6,3-5 (pair..run), "
       "cool=on (pair..run), integrator=euler (pair..run)\n"},
      {"--omit and --no-cool",
       "",
       {"--omit", "1+6", "--no-cool"},
       0,
       With(FormulaKind::PES, true, true, false, false),
       "settings: formula=PES (pair..run), mode=taon (pair..run), groups=2,3-5 (option), "
       "cool=off (option), integrator=euler (pair..run)\n"},
      {"--integrator over the kept scheme",
       "",
       {"--integrator", "Yoshida4"},
       0,
       [] {
         StepSettings s = Kept();
         s.Scheme = Integrator::Yoshida4;
         return s;
       }(),
       "settings: formula=PES (pair..run), mode=taon (pair..run), groups=1+6,3-5 (pair..run), "
       "cool=on (pair..run), integrator=yoshida4 (option)\n"},
      {"--omit \"\" puts every group in",
       "",
       {"--omit", "", "-m", "gravon"},
       0,
       With(FormulaKind::PES, false, false, false, true),
       "settings: formula=PES (pair..run), mode=gravon (option), groups=all (option), "
       "cool=on (pair..run), integrator=euler (pair..run)\n"},
      {"ignored on request",
       "",
       {"--ignore-run-settings", "--cool"},
       0,
       With(FormulaKind::E, false, false, false, true),
       "settings: formula=E (default), mode=gravon (default), groups=all (default), "
       "cool=on (option), integrator=euler (default)\n"},
      {"none beside the file",
       nullptr,
       {"-m", "taon"},
       0,
       With(FormulaKind::E, true, false, false, false),
       "settings: formula=E (default), mode=taon (option), groups=all (default), "
       "cool=off (default), integrator=euler (default)\n"},
      {"malformed",
       malformed.c_str(),
       {"-f", "PES", "-m", "taon"},
       2,
       {},
       "orbenza-cli: RUN: line 4: Cool must be true or false, not 'inf'\n"},
      {"malformed, every setting given",
       malformed.c_str(),
       {"-f", "PES", "-m", "taon", "--omit", "2", "--cool", "--integrator", "euler"},
       0,
       With(FormulaKind::PES, true, false, true, true),
       "settings: formula=PES (option), mode=taon (option), groups=1+6,3-5 (option), "
       "cool=on (option), integrator=euler (option)\n"},
      {"malformed, ignored",
       malformed.c_str(),
       {"--ignore-run-settings"},
       0,
       StepSettings{},
       "settings: formula=E (default), mode=gravon (default), groups=all (default), "
       "cool=off (default), integrator=euler (default)\n"},
      {"truncated",
       "[Run]\nFormula=PES\nMo",
       {},
       2,
       {},
       "orbenza-cli: RUN: line 3: neither a section, a comment nor a key=value line\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TempFolder folder;
    const std::string input = folder.Path("pair.orbz"), output = folder.Path("out.orbz");
    const std::string settings = folder.Path("pair..run");
    SaveState(Pair(), input);
    // With nullptr no file is written at all; the empty text is replaced by the formatted kept
    // settings, and other text goes in as it stands.
    if (c.SettingsText)
      WriteBytes(settings, *c.SettingsText ? c.SettingsText : exchange::FormatRunSettings(Kept()));
    std::vector<std::string> args = {"run", input, "-n", "50", "-o", output};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    const CliResult r = RunCli(args);
    // A wrong exit code ends the whole test here, so the rows after it are not tried.
    ASSERT_EQ(r.ExitCode, c.ExitCode) << r.Err;
    std::string err = c.Err;
    // The folder's name is known only now, so the placeholder is filled in per row. The search is
    // case-sensitive: the "pair..run" in the settings lines does not match and those texts stay as
    // written.
    if (const auto at = err.find("RUN"); at != std::string::npos) err.replace(at, 3, settings);
    // RunCli has split the settings line from the rest; joining them again makes one comparison
    // cover both, and anything extra on standard error fails it.
    EXPECT_EQ(r.SettingsLine + r.Err, err);
    if (c.ExitCode == 0)
      EXPECT_EQ(ReadBytes(output),
                EngineResult(input, c.Expected, 50, folder.Path("expected.orbz")));
    else
      EXPECT_FALSE(std::filesystem::exists(output));  // nothing is run
  }
}

TEST(CliRunSettings, ShowAndRenderTakeTheKeptSettingsToo) {
  TempFolder folder;
  const std::string input = folder.Path("pair.orbz");
  SaveState(Pair(), input);
  exchange::WriteRunSettings(input, Kept());
  const CliResult kept = RunCli({"show", input, "--energies"});
  // This command leaves out --energies, so equal output also shows that naming the settings is
  // enough to have the energies printed.
  const CliResult given =
      RunCli({"show", input, "-f", "PES", "-m", "taon", "--omit", "2", "--cool"});
  ASSERT_EQ(kept.ExitCode, 0) << kept.Err;
  EXPECT_EQ(kept.Out, given.Out);
  EXPECT_EQ(kept.SettingsLine,
            "settings: formula=PES (pair..run), mode=taon (pair..run), groups=1+6,3-5 (pair..run), "
            "cool=on (pair..run), integrator=euler (pair..run)\n");
  const CliResult render = RunCli({"render", input, "-o", folder.Path("p.png")});
  ASSERT_EQ(render.ExitCode, 0) << render.Err;
  EXPECT_EQ(render.SettingsLine, "settings: mode=taon (pair..run)\n");

  WriteBytes(folder.Path("pair..run"), "[Run]\nFormula=PES\nFormula=E\n");
  const CliResult bad = RunCli({"show", input, "--energies"});
  EXPECT_EQ(bad.ExitCode, 2);
  EXPECT_EQ(bad.Err,
            "orbenza-cli: " + folder.Path("pair..run") + ": line 3: Formula is given twice\n");
  // Without energies show needs no settings.
  EXPECT_EQ(RunCli({"show", input}).ExitCode, 0);
  // The mode is the one setting render reports, yet a fault in the Formula lines still stops it
  // while the mode has to come from the file. With -m given, as in the next check, the file is no
  // longer needed.
  EXPECT_EQ(RunCli({"render", input, "-o", folder.Path("q.png")}).ExitCode, 2);
  EXPECT_EQ(RunCli({"render", input, "-o", folder.Path("q.png"), "-m", "taon"}).ExitCode, 0);
}

}  // namespace
}  // namespace orbenza::testing
