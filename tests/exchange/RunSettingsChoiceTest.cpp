// The run settings' one text form and the rule that chooses a run's settings:
// given values first, each on its own, then the kept file, then the defaults.

#include <gtest/gtest.h>

#include "exchange/RunSettingsChoice.h"

namespace orbenza::exchange {
namespace {

// Exercises two layers: ReadRunSetting and WriteRunSetting, which convert one setting between text
// and a StepSettings, and ChooseRunSettings, which merges given texts with a loaded file. The
// helpers build the inputs: Settings a full value with the default integrator, Kept a loaded file,
// Given the optional texts. The chosen result is checked twice, as a value and through
// SettingsLine, which names the source of each setting. Refusals come as RunSettingError for a bad
// value and RunSettingsFileError for a malformed file that would be needed.
StepSettings Settings(FormulaKind formula, bool taon, bool o16, bool o2, bool o35, bool cool) {
  return {.Formula = {formula, taon, o16, o2, o35}, .Cool = cool};
}

// Path matters to the expected texts: SettingsLine shows just its last part, k..run, as the source
// of a kept value.
RunSettingsLoad Kept(const StepSettings& settings) {
  RunSettingsLoad load;
  load.Status = RunSettingsStatus::Loaded;
  load.Settings = settings;
  load.Path = "/data/k..run";
  return load;
}

using Text = std::optional<std::string>;
// An empty optional means not given, which is not the same as an empty text: for omit, an empty
// text is a value that leaves out no group. Calls with four arguments leave the integrator to the
// kept file or the default.
GivenRunSettings Given(Text formula, Text mode, Text omit, Text cool, Text integrator = {}) {
  return {formula, mode, omit, cool, integrator};
}

TEST(RunSettingsText, ReadsAnyCaseAndWritesOneSpelling) {
  // Aliases are covered as well as case: Taoscope is written taon, and true is written on. An omit
  // list is put into a fixed order, so 3-5,1+6 comes back as 1+6,3-5, and a blank after the comma
  // is accepted.
  const struct {
    RunSetting Setting;
    const char* Text;
    const char* Written;
  } cases[] = {
      {RunSetting::Formula, "pes", "PES"},      {RunSetting::Formula, "Pe", "PE"},
      {RunSetting::Formula, "E", "E"},          {RunSetting::Mode, "TAON", "taon"},
      {RunSetting::Mode, "Taoscope", "taon"},   {RunSetting::Mode, "gravoscope", "gravon"},
      {RunSetting::Omit, "3-5,1+6", "1+6,3-5"}, {RunSetting::Omit, "", ""},
      {RunSetting::Omit, "2, 3-5", "2,3-5"},    {RunSetting::Cool, "ON", "on"},
      {RunSetting::Cool, "false", "off"},       {RunSetting::Cool, "true", "on"},
      {RunSetting::Integrator, "Leapfrog", "leapfrog"},
      {RunSetting::Integrator, "YOSHIDA4", "yoshida4"},
      {RunSetting::Integrator, "euler", "euler"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    StepSettings s;
    ReadRunSetting(c.Setting, c.Text, s, RunSettingName(c.Setting));
    EXPECT_EQ(WriteRunSetting(c.Setting, s), c.Written);
    // The one spelling reads back as the same value.
    StepSettings again;
    // The last argument is the name used in error messages; it plays no part in choosing the
    // setting, so any text does here.
    ReadRunSetting(c.Setting, c.Written, again, "x");
    EXPECT_EQ(again, s);
  }
}

TEST(RunSettingsText, ValuesThatAreNoneOfItsValuesAreRefusedInOneWording) {
  // An empty Message means that only the refusal is checked. That case has a NUL as its fourth
  // character, so the text is longer than PES and must not be taken for it.
  const struct {
    RunSetting Setting;
    std::string Text;
    const char* Message;
  } cases[] = {
      {RunSetting::Formula, "pess", "formula must be E, PE or PES, not 'pess'"},
      {RunSetting::Formula, "", "formula must be E, PE or PES, not ''"},
      {RunSetting::Mode, "both", "mode must be gravon or taon, not 'both'"},
      {RunSetting::Omit, "1+6,4", "omit must be a comma list of 1+6, 2 and 3-5, not '1+6,4'"},
      {RunSetting::Omit, "2,", "omit must be a comma list of 1+6, 2 and 3-5, not '2,'"},
      {RunSetting::Cool, "inf", "cool must be on or off, not 'inf'"},
      {RunSetting::Integrator, "rk4",
       "integrator must be euler, leapfrog or yoshida4, not 'rk4'"},
      {RunSetting::Formula, std::string("PES\0", 4), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    // Starting from values that are not all defaults makes a reset visible as well as a partial
    // write. With the text 2, the first item is valid, yet Omit2 must stay false and Omit16 true.
    StepSettings s = Settings(FormulaKind::PE, true, true, false, false, true);
    const StepSettings before = s;
    try {
      ReadRunSetting(c.Setting, c.Text, s, RunSettingName(c.Setting));
      ADD_FAILURE() << "accepted";
    } catch (const RunSettingError& error) {
      if (*c.Message) {
        EXPECT_STREQ(error.what(), c.Message);
      }
    }
    EXPECT_EQ(s, before);  // a refused value changes nothing
  }
}

TEST(RunSettingsChoice, EachSettingFromItsOwnSource) {
  StepSettings kept = Settings(FormulaKind::PES, true, false, true, false, true);
  // Settings has no parameter for the scheme, so a scheme other than the default is set
  // afterwards.
  kept.Scheme = Integrator::Leapfrog;
  // Line lists the groups still in force, the reverse of the omit list: the kept settings omit 2
  // and so show groups=1+6,3-5. Omitting none reads as all, omitting the three groups as none.
  const struct {
    const char* Name;
    GivenRunSettings Given;
    RunSettingsLoad Load;
    StepSettings Expected;
    const char* Line;
  } cases[] = {
      {"nothing kept, nothing given",
       {},
       {},
       StepSettings{},
       "settings: formula=E (default), mode=gravon (default), groups=all (default), "
       "cool=off (default), integrator=euler (default)"},
      {"all kept",
       {},
       Kept(kept),
       kept,
       "settings: formula=PES (k..run), mode=taon (k..run), groups=1+6,3-5 (k..run), "
       "cool=on (k..run), integrator=leapfrog (k..run)"},
      {"-f E keeps the kept mode", Given("E", {}, {}, {}), Kept(kept),
       [&] {
         StepSettings s = Settings(FormulaKind::E, true, false, true, false, true);
         s.Scheme = Integrator::Leapfrog;
         return s;
       }(),
       "settings: formula=E (option), mode=taon (k..run), groups=1+6,3-5 (k..run), "
       "cool=on (k..run), integrator=leapfrog (k..run)"},
      {"given omit and cool over the kept ones", Given({}, {}, "1+6,2,3-5", "off"), Kept(kept),
       [&] {
         // The given omit list replaces the kept one as a whole, while formula, mode and
         // integrator still come from the file.
         StepSettings s = Settings(FormulaKind::PES, true, true, true, true, false);
         s.Scheme = Integrator::Leapfrog;
         return s;
       }(),
       "settings: formula=PES (k..run), mode=taon (k..run), groups=none (option), "
       "cool=off (option), integrator=leapfrog (k..run)"},
      {"given without a kept file",
       Given({}, "taon", {}, {}),
       {},
       Settings(FormulaKind::E, true, false, false, false, false),
       "settings: formula=E (default), mode=taon (option), groups=all (default), "
       "cool=off (default), integrator=euler (default)"},
      {"an integrator given over the kept one",
       Given({}, {}, {}, {}, "yoshida4"),
       Kept(kept),
       [&] {
         StepSettings s = kept;
         s.Scheme = Integrator::Yoshida4;
         return s;
       }(),
       "settings: formula=PES (k..run), mode=taon (k..run), groups=1+6,3-5 (k..run), "
       "cool=on (k..run), integrator=yoshida4 (option)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The third argument is the word that SettingsLine puts in brackets after a given value.
    const ChosenRunSettings chosen = ChooseRunSettings(c.Given, c.Load, "option");
    EXPECT_EQ(chosen.Settings, c.Expected);
    EXPECT_EQ(SettingsLine(chosen), c.Line);
  }
}

TEST(RunSettingsChoice, AMalformedFileStopsTheRunUnlessEverySettingIsGiven) {
  RunSettingsLoad bad;
  bad.Status = RunSettingsStatus::Malformed;
  bad.Path = "/data/k..run";
  bad.Problem = "line 7: Cool must be true or false, not 'inf'";
  try {
    // Omit, cool and integrator are not given, so they would have to come from the malformed file.
    ChooseRunSettings(Given("PES", "taon", {}, {}), bad, "option");
    ADD_FAILURE() << "a malformed file was used";
  } catch (const RunSettingsFileError& error) {
    EXPECT_STREQ(error.what(), "/data/k..run: line 7: Cool must be true or false, not 'inf'");
  }
  // The integrator too: the file may have held one.
  EXPECT_THROW(ChooseRunSettings(Given("PE", "taon", "2", "on"), bad, "argument"),
               RunSettingsFileError);
  // With five values given nothing is needed from the file, so its malformed state no longer
  // matters.
  const ChosenRunSettings given =
      ChooseRunSettings(Given("PE", "taon", "2", "on", "euler"), bad, "argument");
  EXPECT_EQ(given.Settings, Settings(FormulaKind::PE, true, false, true, false, true));
  EXPECT_EQ(SettingsLine(given),
            "settings: formula=PE (argument), mode=taon (argument), groups=1+6,3-5 (argument), "
            "cool=on (argument), integrator=euler (argument)");
}

TEST(RunSettingsChoice, GivenValuesAreNamedAsTheDoorNamesThem) {
  EXPECT_THROW(
      {
        try {
          // With option as the source word, the message names the setting as --formula instead of
          // plain formula.
          ChooseRunSettings(Given("Q", {}, {}, {}), {}, "option");
        } catch (const RunSettingError& error) {
          EXPECT_STREQ(error.what(), "--formula must be E, PE or PES, not 'Q'");
          // Rethrown so that the surrounding EXPECT_THROW sees the exception; it would otherwise
          // report that nothing was thrown, and without that outer check an accepted Q would pass
          // unnoticed.
          throw;
        }
      },
      RunSettingError);
}

}  // namespace
}  // namespace orbenza::exchange
