// run --trajectory FILE.xyz: extended XYZ frames with the colour class as
// `type` and the slot as `id`, the same steps as the CSV trajectory (the last
// one included), the run's origin in every comment line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "CliRunner.h"
#include "exchange/Sha256.h"

namespace orbenza::testing {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct XyzCase {
  std::string Mode;
  std::vector<std::string> Types;  // of slots 30, 31, 50, 51, in that order
};

void PrintTo(const XyzCase& c, std::ostream* os) { *os << c.Mode; }

class CliXyz : public ::testing::TestWithParam<XyzCase> {};

TEST_P(CliXyz, WritesCountCommentAndOneLinePerPresentSlot) {
  TempFolder folder;
  const std::string input = folder.Path("in.orbz"), xyz = folder.Path("t.xyz");
  // Far apart, so that nothing moves noticeably; slot 40 is absent.
  SaveState(MakeState({{.Slot = 30, .X = 0.5, .Uy = 0.25},
                       {.Slot = 31, .X = 100},
                       {.Slot = 40, .X = 7, .Present = 0},
                       {.Slot = 50, .Y = 200},
                       {.Slot = 51, .Z = -300}},
                      0.002L),
            input);
  const CliResult r = RunCli({"run", input, "-n", "5", "--every", "2", "-m", GetParam().Mode,
                              "-f", "PE", "--omit", "2", "--trajectory", xyz});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  const std::vector<std::string> lines = Lines(ReadBytes(xyz));
  ASSERT_EQ(lines.size(), 4u * 6u);  // steps 0, 2, 4 and 5: count, comment, four slots
  const std::string properties = "Properties=type:S:1:pos:R:3:momenta:R:3:id:I:1";
  const std::string bytes = ReadBytes(input);
  const std::string keys = " orbenza=" ORBENZA_VERSION " formula=PE mode=" + GetParam().Mode +
                           " omit=2 cool=off integrator=euler dt=0.002 steps=5 source=" + input + " sha256=" +
                           exchange::Sha256Hex(bytes.data(), bytes.size());
  EXPECT_EQ(lines[0], "4");
  EXPECT_EQ(lines[1], properties + " Time=0 step=0" + keys);
  // 2 x 0.002 in extended arithmetic, 21 digits.
  EXPECT_EQ(lines[7], properties + " Time=0.00399999999999999999983 step=2" + keys);
  EXPECT_THAT(lines[19], ::testing::EndsWith(" step=5" + keys));
  EXPECT_EQ(lines[2], GetParam().Types[0] + " 0.5 0 0 0 0.25 0 30");
  const int ids[] = {30, 31, 50, 51};
  for (int frame = 0; frame < 4; ++frame) {
    for (int n = 0; n < 4; ++n) {
      const std::string& line = lines[static_cast<std::size_t>(frame * 6 + 2 + n)];
      EXPECT_THAT(line, ::testing::StartsWith(GetParam().Types[static_cast<std::size_t>(n)] + " "));
      EXPECT_THAT(line, ::testing::EndsWith(" " + std::to_string(ids[n])));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, CliXyz,
                         ::testing::Values(XyzCase{"gravon", {"G1", "G2", "G2", "G3"}},
                                           XyzCase{"taon", {"T2", "T1", "T2", "T1"}}));

}  // namespace
}  // namespace orbenza::testing
