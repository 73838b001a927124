// The run settings file: its name, its text, lenient reading, every malformed
// form, and the file round trip.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "state/Errors.h"
#include "exchange/RunSettingsFile.h"
#include "support/TempFolder.h"

namespace orbenza::exchange {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Covers the run settings file from text to disk. FormatRunSettings and ParseRunSettings are
// checked as inverses on strings alone, then WriteRunSettings and LoadRunSettings on files in a
// temporary folder, where the file's place follows from the configuration's name. Parsing reports
// trouble through Problem and loading through Status, whereas a failed write throws. kFull and Pes
// describe the same settings, one as text and one as a value, and have to be changed together; the
// seven lines of kFull also fix the line numbers expected for text appended to it.
constexpr char kFull[] =
    "[Run]\nFormula=PES\nMode=Taoscope\nOmit16=true\nOmit2=false\nOmit35=true\nCool=true\n";

// Omit2 is not named and so stays false, and Scheme stays euler, matching a text with no
// Integrator line.
StepSettings Pes() {
  return {.Formula = {.Formula = FormulaKind::PES, .TaonMode = true, .Omit16 = true, .Omit35 = true},
          .Cool = true};
}

TEST(RunSettingsFileName, FollowsTheCommentaryFile) {
  // The pairs fit a rule that drops the last four characters and appends .run: ring.orbz becomes
  // ring. and then ring..run, which explains the double dot. A name of three characters is kept
  // whole. The last pair shows that characters are counted, not bytes, since the two-byte letter
  // counts once.
  const struct {
    const char* configuration;
    const char* settings;
  } cases[] = {{"ring.orbz", "ring..run"},
               {"/home/u/ring.orbz", "/home/u/ring..run"},
               {"abc", "abc.run"},
               {"/x/na\xC3\xAFve", "/x/n.run"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.configuration);
    EXPECT_EQ(RunSettingsFileName(c.configuration), c.settings);
  }
}

TEST(RunSettingsText, IsTheDocumentedLayout) {
  EXPECT_EQ(FormatRunSettings(Pes()),
            "; Orbenza run settings\n[Run]\nFormula=PES\nMode=Taoscope\nOmit16=true\n"
            "Omit2=false\nOmit35=true\nCool=true\n");
  EXPECT_EQ(FormatRunSettings(StepSettings{}),
            "; Orbenza run settings\n[Run]\nFormula=E\nMode=Gravoscope\nOmit16=false\n"
            "Omit2=false\nOmit35=false\nCool=false\n");
  // A scheme other than euler adds its line; euler writes none, so files of
  // the default scheme keep their bytes.
  StepSettings leapfrog = Pes();
  leapfrog.Scheme = Integrator::Leapfrog;
  EXPECT_EQ(FormatRunSettings(leapfrog), FormatRunSettings(Pes()) + "Integrator=leapfrog\n");
}

TEST(RunSettingsText, EveryCombinationReadsBack) {
  for (FormulaKind f : {FormulaKind::E, FormulaKind::PE, FormulaKind::PES}) {
    // Five flags make 32 combinations, one bit each: 10 is 2 + 8 and sets Omit16 and Omit35. With
    // three formulas and three schemes that gives 288 round trips.
    for (int bits = 0; bits < 32; ++bits) {
      StepSettings s;
      s.Formula.Formula = f;
      s.Formula.TaonMode = bits & 1;
      s.Formula.Omit16 = bits & 2;
      s.Formula.Omit2 = bits & 4;
      s.Formula.Omit35 = bits & 8;
      s.Cool = bits & 16;
      for (Integrator scheme : {Integrator::Euler, Integrator::Leapfrog, Integrator::Yoshida4}) {
        s.Scheme = scheme;
        const RunSettingsParse parsed = ParseRunSettings(FormatRunSettings(s));
        // ASSERT rather than EXPECT, because the next line dereferences the optional, which must
        // not be done when parsing failed.
        ASSERT_TRUE(parsed.Settings) << parsed.Problem;
        EXPECT_EQ(*parsed.Settings, s) << bits;
      }
    }
  }
}

TEST(RunSettingsText, ReadingIsLenientAboutTheLayout) {
  // These must read as the same settings despite a byte order mark, CRLF line ends, comments,
  // blanks around keys and values, other case or a missing final line end. Keys in other sections
  // do not count, so Formula=E under [Other] has no effect, and the unknown key Trails inside
  // [Run] is passed over.
  const char* variants[] = {
      kFull,
      "\xEF\xBB\xBF[Run]\r\nFormula=PES\r\nMode=Taoscope\r\nOmit16=true\r\nOmit2=false\r\n"
      "Omit35=true\r\nCool=true\r\n",
      "# a comment\n\n[run]\n  formula = pes \nMODE=taoscope\nomit16=TRUE\nOmit2=False\n"
      "Omit35=true\nCool=true",
      // The spellings of the other doors, as a hand-written file may use them.
      "[Run]\nFormula=pes\nMode=taon\nOmit16=true\nOmit2=false\nOmit35=true\nCool=true\n",
      "[Other]\nFormula=E\n[Run]\nFormula=PES\nMode=Taoscope\nTrails=on\nOmit16=true\n"
      "Omit2=false\nOmit35=true\nCool=true\n[Later]\nx=y\n",
  };
  for (const char* text : variants) {
    SCOPED_TRACE(text);
    const RunSettingsParse parsed = ParseRunSettings(text);
    ASSERT_TRUE(parsed.Settings) << parsed.Problem;
    EXPECT_EQ(*parsed.Settings, Pes());
  }
  const RunSettingsParse yoshida = ParseRunSettings(std::string(kFull) + "integrator = Yoshida4\n");
  ASSERT_TRUE(yoshida.Settings) << yoshida.Problem;
  EXPECT_EQ(yoshida.Settings->Scheme, Integrator::Yoshida4);
}

TEST(RunSettingsText, MalformedTextsSayWhatIsWrong) {
  // A problem on a given line starts with "line N", while something found missing at the end
  // starts with "after line N", N being the last line. Of several missing keys the first in layout
  // order is named, so a file with only Formula reports Mode. Texts holding NULs are built with an
  // explicit length, as a plain literal would be cut at the first one.
  const struct {
    std::string text;
    std::string problem;
  } cases[] = {
      {"", "the file is empty"},
      {"Formula=PES\n", "after line 1: there is no [Run] section"},
      {"[Run]\nFormula=PES\n", "after line 2: Mode is missing"},
      {"[Run]\nFormula=Q\n", "line 2: Formula must be E, PE or PES, not 'Q'"},
      {"[Run]\nMode=taons\n", "line 2: Mode must be Taoscope or Gravoscope, not 'taons'"},
      {"[Run]\nCool=inf\n", "line 2: Cool must be true or false, not 'inf'"},
      {"[Run]\nFormula=PES\nMode=Taoscope\nOmit16=false\n", "after line 4: Omit2 is missing"},
      {std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10),
       "line 1: neither a section, a comment nor a key=value line"},
      {"[Run]\nCool=1\n", "line 2: Cool must be true or false, not '1'"},
      {"[Run]\nOmit2=\n", "line 2: Omit2 must be true or false, not ''"},
      {"[Run]\nFormula=E\nformula=PE\n", "line 3: formula is given twice"},
      {std::string(kFull) + "Integrator=rk4\n",
       "line 8: Integrator must be euler, leapfrog or yoshida4, not 'rk4'"},
      {std::string(kFull) + "Integrator=euler\nIntegrator=leapfrog\n",
       "line 9: Integrator is given twice"},
      {"[Run]\nFormula PES\n", "line 2: neither a section, a comment nor a key=value line"},
      {"[Run\n", "line 1: a section name must end with ']'"},
      {std::string(kFull) + "[Run]\n", "line 8: [Run] is given twice"},
      {std::string(kFull) + std::string(4096, ';'), "larger than 4096 bytes"},
      {std::string("[Run]\nFormula=PES\0\n", 19),
       std::string("line 2: Formula must be E, PE or PES, not 'PES\0'", 48)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const RunSettingsParse parsed = ParseRunSettings(c.text);
    // A malformed text yields no settings at all, not even the keys read before the bad line.
    EXPECT_FALSE(parsed.Settings);
    EXPECT_EQ(parsed.Problem, c.problem);
  }
}

// GoogleTest builds a new fixture object for each test, so no test sees files left by another.
class RunSettingsFileTest : public ::testing::Test {
 protected:
  // Only the name is used: these tests never create ring.orbz itself, so loading and writing
  // settings must not depend on it.
  std::string Configuration() const { return folder_.File("ring.orbz"); }
  std::string Settings() const { return folder_.File("ring..run"); }
  TempFolder folder_;
};

TEST_F(RunSettingsFileTest, WrittenSettingsLoadBack) {
  WriteRunSettings(Configuration(), Pes());
  EXPECT_EQ(ReadBytes(Settings()), FormatRunSettings(Pes()));
  const RunSettingsLoad load = LoadRunSettings(Configuration());
  EXPECT_EQ(load.Status, RunSettingsStatus::Loaded);
  EXPECT_EQ(load.Settings, Pes());
  EXPECT_EQ(load.Path, Settings());
  // Writing again replaces the file; nothing else is left in the folder.
  WriteRunSettings(Configuration(), StepSettings{});
  EXPECT_EQ(ReadBytes(Settings()), FormatRunSettings(StepSettings{}));
  // Counts the folder's entries. A temporary file left behind by the second write would make it 2.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(RunSettingsFileTest, MissingFileOrFolderIsAbsent) {
  EXPECT_EQ(LoadRunSettings(Configuration()).Status, RunSettingsStatus::Absent);
  // A directory in the place of the settings file counts as absent, not as malformed.
  std::filesystem::create_directory(Settings());
  EXPECT_EQ(LoadRunSettings(Configuration()).Status, RunSettingsStatus::Absent);
  EXPECT_EQ(LoadRunSettings(folder_.File("no/such/folder/x.orbz")).Status,
            RunSettingsStatus::Absent);
}

TEST_F(RunSettingsFileTest, MalformedOrUnreadableFileIsReportedNotThrown) {
  WriteBytes(Settings(), "[Run]\nFormula=Q\n");
  RunSettingsLoad load = LoadRunSettings(Configuration());
  EXPECT_EQ(load.Status, RunSettingsStatus::Malformed);
  EXPECT_EQ(load.Problem, "line 2: Formula must be E, PE or PES, not 'Q'");

  // Root is not held back by permission bits, so the unreadable case cannot be produced there. The
  // skip comes after the malformed case, which therefore runs for root too.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  // The content is valid, so the Malformed status below can come only from the refused access.
  WriteBytes(Settings(), kFull);
  chmod(Settings().c_str(), 0);
  load = LoadRunSettings(Configuration());
  EXPECT_EQ(load.Status, RunSettingsStatus::Malformed);
  EXPECT_EQ(load.Problem, "Access denied: " + Settings());
}

TEST_F(RunSettingsFileTest, AFailedWriteThrowsAndKeepsTheOldFile) {
  WriteRunSettings(Configuration(), Pes());
  // A directory already holding the target name makes the write fail, whatever the permissions of
  // the user running the test.
  std::filesystem::create_directory(folder_.File("blocked..run"));
  EXPECT_THROW(WriteRunSettings(folder_.File("blocked.orbz"), Pes()), IoError);
  // The settings written first belong to ring.orbz and must keep their bytes when the write beside
  // them fails.
  EXPECT_EQ(ReadBytes(Settings()), FormatRunSettings(Pes()));
}

}  // namespace
}  // namespace orbenza::exchange
