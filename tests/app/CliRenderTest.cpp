// render: the picture of a configuration as a PNG, centred as the window
// centres a drawing area of that size; its options and their errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CliRunner.h"
#include "PngRead.h"

namespace orbenza::testing {
namespace {

using ::testing::HasSubstr;

// In gravon mode these are the colours of slots 2, 31 and 52, in that order. Taon mode draws slot
// 31 in red instead.
constexpr std::uint32_t kLime = 0x00FF00, kYellow = 0xFFFF00, kRed = 0xFF0000;

class CliRender : public ::testing::Test {
 protected:
  // The members below are initialised before this body runs, so config_ already names a file in
  // the test's own folder.
  CliRender() {
    // Slot 2 at the origin, slot 31 one unit along x, slot 52 one unit along z.
    SaveState(MakeState({{.Slot = 2}, {.Slot = 31, .X = 1}, {.Slot = 52, .Z = 1}}), config_);
  }

  // Options go after the fixed arguments. A failing exit code is recorded without stopping, and
  // the picture is then read back from the file.
  RgbPicture Render(std::vector<std::string> options) {
    std::vector<std::string> args = {"render", config_, "-o", picture_};
    args.insert(args.end(), options.begin(), options.end());
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Out, "");
    return ReadPng(picture_);
  }

  // Must stay ahead of the two paths: members are initialised in declaration order, and both paths
  // are built from this folder.
  TempFolder folder_;
  std::string config_ = folder_.Path("c.orbz");
  std::string picture_ = folder_.Path("p.png");
};

TEST_F(CliRender, DrawsTheDotsOfTheWindowsFirstDrawingAreaByDefault) {
  const RgbPicture p = Render({});
  EXPECT_EQ(p.Width, 595);
  EXPECT_EQ(p.Height, 198);
  // Centre (298, 99): 297.5 rounds to the even 298. Scale 120: 60 pixels a unit.
  EXPECT_EQ(p.At(298, 99), kLime);
  EXPECT_EQ(p.At(299, 100), kLime);
  // One unit along x is 60 pixels to the right: 298 + 60 = 358.
  EXPECT_EQ(p.At(358, 99), kYellow);
  // One unit along z is 60 pixels down, as y grows downwards in the picture: 99 + 60 = 159.
  EXPECT_EQ(p.At(298, 159), kRed);
  // Three dots of 2 by 2 pixels make 12, so nothing else may be lit.
  EXPECT_EQ(p.Lit(), 12);
}

struct ViewCase {
  std::vector<std::string> Options;
  int Width, Height;
  int X31, Y31;  // where slot 31, at (1, 0, 0), is drawn
  std::uint32_t Colour31;
};

// Found by GoogleTest through the argument's namespace; it shows the options in place of the raw
// bytes of the struct.
void PrintTo(const ViewCase& c, std::ostream* os) {
  for (const auto& o : c.Options) *os << o << ' ';
}

// The fixture already derives from Test, so the parameter comes in through the interface class and
// not through TestWithParam.
class CliRenderView : public CliRender, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(CliRenderView, PlacesTheSlotByTheViewOptions) {
  const ViewCase& c = GetParam();
  const RgbPicture p = Render(c.Options);
  EXPECT_EQ(p.Width, c.Width);
  EXPECT_EQ(p.Height, c.Height);
  EXPECT_EQ(p.At(c.X31, c.Y31), c.Colour31);
  // The opposite corner of the 2 by 2 dot; together with the first corner it fixes where the dot
  // lies.
  EXPECT_EQ(p.At(c.X31 + 1, c.Y31 + 1), c.Colour31);
}

// The centre is half the size, with halves rounded to even: 401x301 gives (200, 150), and slot 31
// at 200 + 60 = 260. The offset is half the scale for one unit, so scale 40 gives 50 + 20 = 70.
// The quarter turn moves the 60 pixels to the vertical: 100 - 60 = 40.
INSTANTIATE_TEST_SUITE_P(
    Options, CliRenderView,
    ::testing::Values(ViewCase{{"--size", "401x301"}, 401, 301, 260, 150, kYellow},
                    ViewCase{{"--size", "100x80", "--scale", "40"}, 100, 80, 70, 40, kYellow},
                    // A quarter turn about the depth axis draws +x upwards.
                    ViewCase{{"--size=200x200", "--psi", "1.5707963267948966192"}, 200, 200, 100,
                             40, kYellow},
                    ViewCase{{"--size", "200x200", "-m", "taon"}, 200, 200, 160, 100, kRed}));

TEST_F(CliRender, WritesNumbersBesideTheDots) {
  // The same view without numbers is the baseline, so the lit pixels beyond it come from the
  // digits.
  const int plain = Render({"--size", "200x100"}).Lit();
  const RgbPicture numbered = Render({"--size", "200x100", "--numbers"});
  EXPECT_GT(numbered.Lit(), plain + 10);
  // The "2" of slot 2 starts two pixels right of and below its dot at (100, 50),
  // in the dot's colour.
  int lime = 0;
  // The dot covers 100 to 101 by 50 to 51, so this window of 6 by 11 pixels lies clear of it. A
  // low threshold avoids tying the test to the exact shape of the digit.
  for (int y = 52; y < 63; ++y)
    for (int x = 102; x < 108; ++x) lime += numbered.At(x, y) == kLime ? 1 : 0;
  EXPECT_GT(lime, 5);
}

struct RenderErrorCase {
  std::vector<std::string> Args;  // after "render CONFIG"
  int Exit;
  std::string Message;
};

void PrintTo(const RenderErrorCase& c, std::ostream* os) { *os << c.Message; }

class CliRenderError : public CliRender, public ::testing::WithParamInterface<RenderErrorCase> {};

TEST_P(CliRenderError, FailsWithItsMessageAndWritesNothing) {
  std::vector<std::string> args = {"render", config_};
  // "@" stands for the picture's path, because the parameter list is built before the fixture has
  // a folder.
  for (std::string arg : GetParam().Args) args.push_back(arg == "@" ? picture_ : arg);
  const CliResult r = RunCli(args);
  EXPECT_EQ(r.ExitCode, GetParam().Exit);
  EXPECT_THAT(r.Err, HasSubstr(GetParam().Message));
  EXPECT_FALSE(Exists(picture_));
}

// Exit code 1 goes with wrong or missing options, 2 with a path that cannot be written. "0x10" has
// the right form but a width of 0, while "640" lacks the height.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliRenderError,
    ::testing::Values(
        RenderErrorCase{{}, 1, "missing -o OUT.png"},
        RenderErrorCase{{"-o", "@", "--size", "0x10"}, 1, "--size must be a whole number from 1"},
        RenderErrorCase{{"-o", "@", "--size", "640"}, 1, "--size must be WIDTHxHEIGHT"},
        RenderErrorCase{{"-o", "@", "--size", "9000x10"}, 1, "to 8192"},
        RenderErrorCase{{"-o", "@", "--scale", "INF"}, 1, "--scale must be a finite number"},
        RenderErrorCase{{"-o", "@", "--teta", "abc"}, 1, "'abc' is not a valid floating point"},
        RenderErrorCase{{"-o", "@", "--mode", "x"}, 1, "--mode must be gravon or taon"},
        RenderErrorCase{{"-o", "@", "--trails", "5"}, 1, "--trails needs a run"},
        RenderErrorCase{{"-o", "@", "--trail-every", "5"}, 1, "--trail-every needs --trails"},
        RenderErrorCase{{"-o", "/nonexistent-folder/p.png"}, 2, "/nonexistent-folder/p.png"}));

// Pictures are PNG only: a name with another ending is refused before the
// configuration is even read (the missing one would otherwise exit with 2).
TEST_F(CliRender, ANameNotEndingInPngIsAUsageErrorBeforeDrawing) {
  for (const std::string name : {"picture.jpg", "picture", "picture.png.gif", "png"}) {
    SCOPED_TRACE(name);
    const std::string target = folder_.Path(name);
    const CliResult r = RunCli({"render", folder_.Path("none.orbz"), "-o", target});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_THAT(r.Err, HasSubstr("-o must name a .png file (pictures are written as PNG only), "
                                 "not '" + target + "'"));
    EXPECT_FALSE(Exists(target));
  }
  const std::string upper = folder_.Path("picture.PNG");
  ASSERT_EQ(RunCli({"render", config_, "-o", upper}).ExitCode, 0);
  EXPECT_EQ(ReadBytes(upper).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

// An unreadable input gives the same code 2 as an unwritable output, and no picture is left
// behind.
TEST_F(CliRender, AMissingConfigurationIsAFileError) {
  const CliResult r = RunCli({"render", folder_.Path("none.orbz"), "-o", picture_});
  EXPECT_EQ(r.ExitCode, 2);
  EXPECT_THAT(r.Err, HasSubstr("none.orbz"));
  EXPECT_FALSE(Exists(picture_));
}

}  // namespace
}  // namespace orbenza::testing
