// run --frames: one picture at step 0, every K steps and the last step, named in sequence,
// each the picture `render` draws of the state at that step; trails on request.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "CliRunner.h"
#include "PngRead.h"

namespace orbenza::testing {
namespace {

using ::testing::HasSubstr;

// Two particles moving apart along x, fast enough to leave a trail.
SimulationState Movers() {
  // At speed 20 and the 0.001 passed as the time step, a particle covers 0.02 a step, so 0.4 in 20
  // steps. The pixel positions in the trails test are worked out from these numbers.
  return MakeState({{.Slot = 1, .X = -0.5, .Ux = -20}, {.Slot = 2, .X = 0.5, .Ux = 20}}, 0.001L);
}

// directory_iterator gives entries in no set order. Collecting them in a set lets a test compare
// the folder's whole content, so one picture too many fails as surely as a missing one.
std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

class CliFrames : public ::testing::Test {
 protected:
  CliFrames() { SaveState(Movers(), input_); }

  CliResult Run(std::vector<std::string> options) {
    std::vector<std::string> args = {"run", input_};
    args.insert(args.end(), options.begin(), options.end());
    return RunCli(args);
  }

  // Must stay above input_ and frames_: members are initialised in declaration order and both take
  // their paths from folder_. The constructor body, which saves the state, runs after all three.
  TempFolder folder_;
  std::string input_ = folder_.Path("in.orbz");
  std::string frames_ = folder_.Path("frames/new");  // a folder the run makes
};

// Steps 0, 3, 6 and 9, and the last one, 10.
TEST_F(CliFrames, WritesStepZeroEveryKthStepAndTheLastInNumberedFiles) {
  // The number in a name counts pictures, not steps: step 10 is the fifth picture and so
  // frame-000004.
  const CliResult r = Run({"-n", "10", "--every", "3", "--frames", frames_, "--size", "64x48",
                           "-o", folder_.Path("out.orbz")});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(Names(frames_),
            (std::set<std::string>{"frame-000000.png", "frame-000001.png", "frame-000002.png",
                                   "frame-000003.png", "frame-000004.png"}));
  const RgbPicture last = ReadPng(frames_ + "/frame-000004.png");
  EXPECT_EQ(last.Width, 64);
  EXPECT_EQ(last.Height, 48);
  ASSERT_EQ(RunCli({"render", folder_.Path("out.orbz"), "-o", folder_.Path("r.png"), "--size",
                    "64x48"})
                .ExitCode,
            0);
  // The run's own output file holds the state after step 10, so rendering it at the same size must
  // give the last frame byte for byte.
  EXPECT_EQ(last.Bytes, ReadPng(folder_.Path("r.png")).Bytes);
}

TEST_F(CliFrames, EachFrameIsTheRenderOfItsStep) {
  // Passed unchanged to both the run and `render`, so a difference between the pictures can only
  // come from the state or the drawing.
  const std::vector<std::string> view = {"--size", "120x90", "--psi", "0.3", "--scale", "90",
                                         "--numbers"};
  std::vector<std::string> options = {"-n", "4", "--every", "4", "-m", "taon",
                                      "-o", folder_.Path("out.orbz"), "--frames", frames_};
  options.insert(options.end(), view.begin(), view.end());
  ASSERT_EQ(Run(options).ExitCode, 0);

  // With 4 steps and --every 4 the frames are steps 0 and 4: the first matches the input file, the
  // second the saved result.
  for (const auto& [frame, config] : {std::pair{"/frame-000000.png", input_},
                                      std::pair{"/frame-000001.png", folder_.Path("out.orbz")}}) {
    SCOPED_TRACE(frame);
    std::vector<std::string> args = {"render", config, "-o", folder_.Path("r.png"), "-m", "taon"};
    args.insert(args.end(), view.begin(), view.end());
    ASSERT_EQ(RunCli(args).ExitCode, 0);
    const RgbPicture rendered = ReadPng(folder_.Path("r.png"));
    EXPECT_EQ(ReadPng(frames_ + frame).Bytes, rendered.Bytes);
    // Two dots of 2 by 2 pixels light 8. More than that shows that --numbers drew something and
    // that two blank pictures were not compared.
    EXPECT_GT(rendered.Lit(), 8);
  }
}

TEST_F(CliFrames, TrailsShowThePathBehindTheDots) {
  const std::string plain = folder_.Path("plain"), trailed = folder_.Path("trailed");
  ASSERT_EQ(Run({"-n", "20", "--every", "20", "--frames", plain, "--size", "200x100"}).ExitCode, 0);
  ASSERT_EQ(Run({"-n", "20", "--every", "20", "--frames", trailed, "--size", "200x100",
                 "--trails", "50", "--trail-every", "2"})
                .ExitCode,
            0);
  const RgbPicture without = ReadPng(plain + "/frame-000001.png");
  const RgbPicture with = ReadPng(trailed + "/frame-000001.png");
  EXPECT_EQ(without.Lit(), 8);
  // Each slot moved 0.4 along x, 24 pixels: a faded line from its start to its dot.
  EXPECT_GT(with.Lit(), 8 + 2 * 20);
  // Slot 1 starts at x = -0.5, which is 30 pixels left of the centre column 100, and moves 24
  // further, so its dot is at column 46.
  EXPECT_EQ(with.At(100 - 30 - 24, 50), without.At(100 - 30 - 24, 50));  // the dots stay on top
  // Column 60 lies between the start at 70 and the dot at 46, on the trail but clear of the dot.
  const std::uint32_t behind = with.At(100 - 30 - 10, 50);
  EXPECT_NE(behind, 0u);
  // As a number below 0x00FF00 the colour has no red and a green under full strength.
  EXPECT_LT(behind, 0x00FF00u);  // lime, faded
}

struct FramesErrorCase {
  std::vector<std::string> Options;
  std::string Message;
};

void PrintTo(const FramesErrorCase& c, std::ostream* os) { *os << c.Message; }

class CliFramesError : public CliFrames, public ::testing::WithParamInterface<FramesErrorCase> {};

TEST_P(CliFramesError, IsAUsageErrorBeforeAnyFrame) {
  // The parameters are built before any fixture has its temporary folder, so "@" stands for the
  // frames folder and is replaced in a copy here.
  std::vector<std::string> options = GetParam().Options;
  for (auto& o : options)
    if (o == "@") o = frames_;
  const CliResult r = Run(options);
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_THAT(r.Err, HasSubstr(GetParam().Message));
  // Counts in the cases that pass "@": the options must be checked before the folder is made.
  EXPECT_FALSE(Exists(frames_));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliFramesError,
    ::testing::Values(FramesErrorCase{{"--size", "10x10"}, "--size needs --frames"},
                      FramesErrorCase{{"--numbers"}, "--numbers needs --frames"},
                      FramesErrorCase{{"--every", "2"}, "--every needs --trajectory, --frames or --diagnostics"},
                      FramesErrorCase{{"--frames", "@", "--size", "1x0"}, "--size must be"},
                      FramesErrorCase{{"--frames", "@", "--every", "0"}, "--every must be"}));

TEST_F(CliFrames, AFolderThatCannotBeMadeFailsBeforeTheRun) {
  // A plain file stands where the path needs a folder, so "file/sub" cannot be created.
  WriteBytes(folder_.Path("file"), "x");
  const CliResult r = Run({"--frames", folder_.Path("file/sub")});
  EXPECT_EQ(r.ExitCode, 2);
  EXPECT_THAT(r.Err, HasSubstr("file/sub/frame-000000.png"));
  // With nothing on standard output, the run did not get as far as its closing report.
  EXPECT_EQ(r.Out, "");
}

}  // namespace
}  // namespace orbenza::testing
