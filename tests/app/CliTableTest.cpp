// export, import and show: the CSV table round trip, the import's checks and
// the listing text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "CliRunner.h"
#include "exchange/Sha256.h"
#include "state/NumberText.h"

namespace orbenza::testing {
namespace {

using ::testing::HasSubstr;
using Limits = std::numeric_limits<Extended>;

// Drives export, import and show through the program and compares whole files and whole output
// texts. Configurations are compared as bytes because not-a-number is unequal to itself and -0
// equals 0, so comparing values would miss a lost sign or fail on a correct copy. Expected files
// are built in memory with MakeState and saved with SaveState, independently of the import. The
// tables given to import are put together from this header and short rows, and the refused ones
// run as one parameterised test.
const std::string kHeader = "slot,present,A,B,C,D,F,X,Y,Z,Ux,Uy,Uz\n";

// Values that only an exact text carries through: signed zero, subnormals, the
// ends of the range, non-finite values, an empty slot that keeps its values and
// a present byte other than 1.
SimulationState Awkward() {
  const Extended nan = Limits::quiet_NaN();
  // The last three arguments are the globals: time step, annihilation distance and the enabled
  // byte. 1e-4000 lies far below the range of double, so a detour through double anywhere would
  // turn it into 0.
  return MakeState({{.Slot = 1,
                     .A = 1.0L / 3,
                     .B = 0.1L,
                     .C = -2.5L,
                     .D = 1e-300L,
                     .F = 7e300L,
                     .X = -0.0L,
                     .Y = Limits::denorm_min(),
                     .Z = Limits::min() / 3,
                     .Ux = Limits::max(),
                     .Uy = -Limits::min(),
                     .Uz = Limits::lowest()},
                    {.Slot = 2,
                     .A = nan,
                     .B = -nan,
                     .C = Limits::infinity(),
                     .D = -Limits::infinity(),
                     .X = Limits::epsilon()},
                    {.Slot = 7, .A = 3, .X = 4, .Ux = -5, .Present = 0},
                    {.Slot = 60, .B = 2.0L / 3, .Z = 12345678901234567890.0L, .Present = 7}},
                   1.0L / 7, 1e-4000L, 1);
}

TEST(CliTable, ExportThenImportReproducesTheFileByteForByte) {
  TempFolder folder;
  const std::string config = folder.Path("a.orbz"), csv = folder.Path("a.csv"),
                    back = folder.Path("back.orbz");
  SaveState(Awkward(), config);

  // With -o the table goes to the file only, so standard output has to stay empty.
  CliResult exported = RunCli({"export", config, "-o", csv});
  ASSERT_EQ(exported.ExitCode, 0) << exported.Err;
  EXPECT_EQ(exported.Out, "");
  CliResult imported = RunCli({"import", csv, "-o", back});
  ASSERT_EQ(imported.ExitCode, 0) << imported.Err;
  // Byte equality covers what the text checks below do not: all the slots, the globals and the
  // signs of zero and not-a-number.
  EXPECT_EQ(ReadBytes(back), ReadBytes(config));

  const std::string table = ReadBytes(csv);
  // What it was made from: no run settings beside the file, so the defaults;
  // import takes the line for a comment.
  const std::string bytes = ReadBytes(config);
  // The settings are defaults, but dt is the file's own 1/7 in exact text. The path stands without
  // quotes, and the hash is that of the configuration file, not of the table.
  EXPECT_EQ(table.substr(0, table.find('\n') + 1),
            "# orbenza " ORBENZA_VERSION ": formula=E mode=gravon omit=none cool=off integrator=euler dt=" +
                FormatExact(1.0L / 7, '.') + " source=" + config +
                " sha256=" + exchange::Sha256Hex(bytes.data(), bytes.size()) + "\n");
  // The global comments end directly above the header, with nothing in between.
  EXPECT_THAT(table, HasSubstr("# AnnEnabled=1\n" + kHeader));
  // The final 4 belongs to the stored value: the nearest Extended to 1/3 lies slightly above it.
  EXPECT_THAT(table, HasSubstr("\n1,1,0.33333333333333333334,"));
  // The smallest subnormal is about 3.6e-4951; the single digit 4 is enough to read back as the
  // same value.
  EXPECT_THAT(table, HasSubstr(",-0,4e-4951,"));
  // The signs of not-a-number and infinity are both written, as the byte comparison needs them.
  EXPECT_THAT(table, HasSubstr("\n2,1,NAN,-NAN,INF,-INF,"));
  // An absent slot is exported with its values, not as a row of zeros.
  EXPECT_THAT(table, HasSubstr("\n7,0,3,"));
  // Slot 30 was never set and still gets a row, so the table covers empty slots too.
  EXPECT_THAT(table, HasSubstr("\n30,0,0,0,0,0,0,0,0,0,0,0,0\n"));
  // The present byte is written as the number it is; reducing it to 1 would change the file on the
  // way back.
  EXPECT_THAT(table, HasSubstr("\n60,7,"));

  // Without -o the same table, first line included, goes to standard output.
  CliResult toStdout = RunCli({"export", config});
  EXPECT_EQ(toStdout.ExitCode, 0);
  EXPECT_EQ(toStdout.Out, table);
}

TEST(CliTable, ImportFillsLeftOutSlotsWithZerosAndReadsStandardInput) {
  TempFolder folder;
  const std::string csv = folder.Path("t.csv");
  // Mixes what import must tolerate: CRLF and bare LF line ends, a blank line, a comment, blanks
  // around fields, and slot 3 ahead of slot 1.
  WriteBytes(csv, "# a ring of two\r\n\r\n" + kHeader +
                      " 3 , 1 ,1,2,3,4,5,6,7,8,9,10,11\r\n"
                      "1,1,0.5,1,1,1,1,-1,0,0,0,0.25,0\r\n");
  const std::string expected = folder.Path("expected.orbz");
  // Slot 1 gives only what differs from MakeState's defaults, so the 1s in columns B to F of its
  // row match fields left out here. The closing 0.001, 0.01 and 0 are the globals import uses when
  // neither a comment nor an option sets them.
  SaveState(MakeState({{.Slot = 3,
                        .A = 1,
                        .B = 2,
                        .C = 3,
                        .D = 4,
                        .F = 5,
                        .X = 6,
                        .Y = 7,
                        .Z = 8,
                        .Ux = 9,
                        .Uy = 10,
                        .Uz = 11},
                       {.Slot = 1, .A = 0.5, .X = -1, .Uy = 0.25}},
                      0.001L, 0.01L, 0),
            expected);

  CliResult fromFile = RunCli({"import", csv, "-o", folder.Path("a.orbz")});
  ASSERT_EQ(fromFile.ExitCode, 0) << fromFile.Err;
  EXPECT_EQ(ReadBytes(folder.Path("a.orbz")), ReadBytes(expected));

  // The dash stands for standard input, which RunCli takes from the file in its second argument;
  // the result must be the same as from the named file.
  CliResult fromInput = RunCli({"import", "-", "-o", folder.Path("b.orbz")}, csv);
  ASSERT_EQ(fromInput.ExitCode, 0) << fromInput.Err;
  EXPECT_EQ(ReadBytes(folder.Path("b.orbz")), ReadBytes(expected));
}

TEST(CliTable, GlobalsComeFromOptionsThenCommentsThenDefaults) {
  struct Case {
    std::string Comments;
    std::vector<std::string> Options;
    Extended Dt, Ann;
    std::uint8_t Enabled;
  };
  // The fourth case sets every global both ways, and the options win: Dt=5 with --dt 0.25 gives
  // 0.25. The last one mixes sources: dt comes from its option, the distance from the default, and
  // the enabled byte 9 from the comment, kept as 9 and not reduced to 1.
  const std::vector<Case> cases = {
      {"", {}, 0.001L, 0.01L, 0},
      {"", {"--annihilation"}, 0.001L, 0.01L, 1},
      {"# Dt=5\n# AnnDistance = 7\n# AnnEnabled=1\n", {}, 5, 7, 1},
      {"# Dt=5\n# AnnDistance=7\n# AnnEnabled=1\n",
       {"--dt", "0.25", "--ann=0.5", "--no-annihilation"},
       0.25L,
       0.5L,
       0},
      {"# AnnEnabled=9\n", {"--dt=1e-5"}, 1e-5L, 0.01L, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Comments + " options " + std::to_string(c.Options.size()));
    TempFolder folder;
    // This row spells out what MakeState gives a slot with no fields set, so the two files can
    // differ only in the globals.
    WriteBytes(folder.Path("t.csv"), c.Comments + kHeader + "2,1,1,1,1,1,1,0,0,0,0,0,0\n");
    std::vector<std::string> args = {"import", folder.Path("t.csv"), "-o", folder.Path("a.orbz")};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    CliResult r = RunCli(args);
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    SaveState(MakeState({{.Slot = 2}}, c.Dt, c.Ann, c.Enabled), folder.Path("e.orbz"));
    EXPECT_EQ(ReadBytes(folder.Path("a.orbz")), ReadBytes(folder.Path("e.orbz")));
  }
}

// One refused table with the place and the message expected for it.
struct BadTable {
  std::string Text;
  std::string Where;  // "line L, column C"
  std::string Message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in BadTable's namespace.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const BadTable& c, std::ostream* os) { *os << c.Where << ": " << c.Message; }

class CliImportRejects : public ::testing::TestWithParam<BadTable> {};

TEST_P(CliImportRejects, NamesLineAndColumnAndWritesNothing) {
  TempFolder folder;
  const std::string csv = folder.Path("t.csv"), target = folder.Path("a.orbz");
  WriteBytes(csv, GetParam().Text);
  // The target exists beforehand, so the test notices a failed import that truncates or replaces
  // it, not just one that creates a file.
  WriteBytes(target, "old content");
  CliResult r = RunCli({"import", csv, "-o", target});
  EXPECT_EQ(r.ExitCode, 2);
  // The whole error text is compared, so a second message or a missing newline fails too.
  EXPECT_EQ(r.Err,
            "orbenza-cli: " + csv + ": " + GetParam().Where + ": " + GetParam().Message + "\n");
  EXPECT_EQ(ReadBytes(target), "old content");
}

// The twelve fields after the slot number, with the comma in front: "61" + kRow is a complete row
// in which only the slot is wrong.
const std::string kRow = ",1,1,1,1,1,1,0,0,0,0,0,0\n";

INSTANTIATE_TEST_SUITE_P(
    Table, CliImportRejects,
    ::testing::Values(BadTable{"", "line 1, column 1",
                               "the header slot,present,A,B,C,D,F,X,Y,Z,Ux,Uy,Uz is missing"},
                      BadTable{"# only a comment\n\n", "line 3, column 1",
                               "the header slot,present,A,B,C,D,F,X,Y,Z,Ux,Uy,Uz is missing"},
                      BadTable{"slot,present,A\n", "line 1, column 1",
                               "expected the header slot,present,A,B,C,D,F,X,Y,Z,Ux,Uy,Uz, found "
                               "'slot,present,A'"},
                      BadTable{kHeader + "61" + kRow, "line 2, column 1",
                               "'61' is not a valid slot number (1 to 60)"},
                      BadTable{kHeader + "0" + kRow, "line 2, column 1",
                               "'0' is not a valid slot number (1 to 60)"},
                      BadTable{kHeader + "x" + kRow, "line 2, column 1",
                               "'x' is not a valid slot number (1 to 60)"},
                      BadTable{kHeader + "5" + kRow + "\n# note\n5" + kRow, "line 5, column 1",
                               "slot 5 is repeated (first on line 2)"},
                      BadTable{kHeader + "1,256,1,1,1,1,1,0,0,0,0,0,0\n", "line 2, column 2",
                               "'256' is not a valid flag (0 to 255)"},
                      BadTable{kHeader + "1,1,1,1,abc,1,1,0,0,0,0,0,0\n", "line 2, column 5",
                               "'abc' is not a valid floating point value"},
                      BadTable{kHeader + "1,1,1,1,1,1,1,0,0,0,0,0x1p3,0\n", "line 2, column 12",
                               "'0x1p3' is not a valid floating point value"},
                      BadTable{kHeader + "1,1,1,1,1,1,1,0,0,0,0,,0\n", "line 2, column 12",
                               "'' is not a valid floating point value"},
                      BadTable{kHeader + "1,1,1,1,1,1,1,1e5000,0,0,0,0,0\n", "line 2, column 8",
                               "'1e5000' is not a valid floating point value"},
                      BadTable{kHeader + "1,1,1,1,1,1,1,0\n", "line 2, column 9", "missing field"},
                      BadTable{kHeader + "1,1,1,1,1,1,1,0,0,0,0,0,0,0\n", "line 2, column 14",
                               "extra field"},
                      BadTable{"# Dt=fast\n" + kHeader, "line 1, column 1",
                               "'fast' is not a valid floating point value"}));

TEST(CliShow, PrintsTheGlobalsAndThePresentSlotsInListingText) {
  TempFolder folder;
  const std::string config = folder.Path("s.orbz");
  // The values sit on both sides of the switch to exponents: 0.0001 stays plain and 0.00001
  // becomes 1E-5, while 1234567.5 stays plain and 1e15 becomes 1E15. Slot 5 has a value but is not
  // present, so it must be neither listed nor counted.
  SaveState(MakeState({{.Slot = 2,
                        .A = 1,
                        .B = 2.5L,
                        .C = -2.5L,
                        .D = 1234567.5L,
                        .F = 1e15L,
                        .X = 0.0001L,
                        .Y = 0.00001L,
                        .Z = 1.5e20L,
                        .Ux = 0,
                        .Uy = -0.01L,
                        .Uz = 1.0L / 3},
                       {.Slot = 5, .A = 9, .Present = 0},
                       {.Slot = 10, .A = 1, .B = 1, .C = 5, .D = 10, .F = 15, .X = 1}},
                      0.005L, 0.00001L, 1),
            config);
  CliResult r = RunCli({"show", config});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  // Compared as a whole because the layout is part of the result: each column is as wide as its
  // widest cell or heading, aligned right, with two blanks between. 1/3 shows 15 digits here,
  // fewer than the exact text of export, so a listing does not carry values exactly.
  EXPECT_EQ(r.Out,
            "Dt           0.005\n"
            "AnnDistance  1E-5\n"
            "AnnEnabled   true\n"
            "Present      2 of 60 slots\n"
            "slot  A    B     C          D     F       X     Y       Z  Ux     Uy"
            "                 Uz\n"
            "   2  1  2.5  -2.5  1234567.5  1E15  0.0001  1E-5  1.5E20   0  -0.01"
            "  0.333333333333333\n"
            "  10  1    1     5         10    15       1     0       0   0      0"
            "                  0\n");
}

}  // namespace
}  // namespace orbenza::testing
