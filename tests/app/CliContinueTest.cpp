// run --checkpoint killed outright (SIGKILL) at points of its run, then
// `run CK.orbz --continue`: every output ends byte for byte as the
// uninterrupted run's, and no temporary file stays behind. The kill points
// are chosen through ORBENZA_KILL_AT, so each case dies at the same step on
// a loaded machine as on an idle one.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "CliRunner.h"

extern char** environ;

namespace orbenza::testing {
namespace {

constexpr const char* kSteps = "1500";

// Four particles that stay apart, and an odd and an even slot that meet and
// annihilate during the run, so the energy carried away counts too.
SimulationState Fixture() {
  SimulationState state = FourParticles();
  state.AnnEnabled = 1;
  state.AnnDistance = 0.05L;
  for (int slot : {7, 8}) {
    state.Table.A[slot] = state.Table.B[slot] = 1;
    state.Table.C[slot] = 5;
    state.Table.D[slot] = 10;
    state.Table.F[slot] = 15;
    state.Table.Z[slot] = 4;
    state.Table.Present[slot] = 1;
  }
  state.Table.X[7] = -0.4L;
  state.Table.Ux[7] = 0.6L;
  state.Table.X[8] = 0.4L;
  state.Table.Ux[8] = -0.6L;
  return state;
}

// The run of every case, its outputs in `folder`. The CSV trajectory's last
// step is no multiple of its --every, nor are the checkpoints; the XYZ
// trajectory's last step is one.
std::vector<std::string> RunArgs(const std::string& input, const std::string& folder,
                                 const std::string& trajectory,
                                 const std::string& checkpointEvery = "100") {
  return {"run",         input,          "-n",         kSteps,
          "-f",          "PES",          "--every",    trajectory == "t.xyz" ? "30" : "40",
          "--checkpoint", folder + "/ck.orbz", "--checkpoint-every", checkpointEvery,
          "-o",          folder + "/out.orbz", "--trajectory", folder + "/" + trajectory,
          "--diagnostics", folder + "/d.csv", "--summary", folder + "/s.json",
          "--frames",    folder + "/frames", "--size",    "40x30",
          "--scale",     "20",           "--trails",   "25",
          "--trail-every", "7"};
}

CliResult RunKilledAt(const std::vector<std::string>& args, const std::string& point) {
  if (point.empty()) return RunCli(args);
  setenv("ORBENZA_KILL_AT", point.c_str(), 1);
  CliResult result = RunCli(args);
  unsetenv("ORBENZA_KILL_AT");
  return result;
}

// Every file below `folder` by its path there, with its bytes; the summary
// without its wall-clock seconds, and the resume point left out (it names
// the folder and the seconds).
std::map<std::string, std::string> Outputs(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = std::filesystem::relative(entry.path(), folder).string();
    if (name == "ck..resume") continue;
    std::string bytes = ReadBytes(entry.path().string());
    if (name == "s.json") bytes = std::regex_replace(bytes, std::regex("\"seconds\": [0-9.]+"), "");
    files[name] = bytes;
  }
  return files;
}

// The outputs of the uninterrupted run into folder/reference-TRAJECTORY, for
// a CSV and an XYZ trajectory, by trajectory; a run that fails is left out
// (and reported).
std::map<std::string, std::map<std::string, std::string>> UninterruptedOutputs(
    const TempFolder& folder, const std::string& input, const std::string& checkpointEvery) {
  std::map<std::string, std::map<std::string, std::string>> outputs;
  for (const std::string trajectory : {"t.csv", "t.xyz"}) {
    const std::string reference = folder.Path("reference-" + trajectory);
    std::filesystem::create_directory(reference);
    const CliResult r = RunCli(RunArgs(input, reference, trajectory, checkpointEvery));
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    if (r.ExitCode == 0) outputs[trajectory] = Outputs(reference);
  }
  return outputs;
}

std::vector<std::string> Hidden(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.path().filename().string()[0] == '.') names.push_back(entry.path().string());
  return names;
}

struct KillCase {
  std::string First;       // where the run is killed
  std::string Second;      // where its continuation is killed, or ""
  bool NoResumePoint = false;  // killed before the first resume point: the run starts over
};

TEST(CliContinue, EveryOutputEndsAsTheUninterruptedRunsAfterSigkill) {
  // Steps of a kill: after a step (step:N), within a checkpoint after the
  // outputs were flushed (flushed:N) or after CK.orbz was written but not yet
  // its resume point (written:N), and between the outputs' commits at the end
  // (commit:I; 1 trajectory, 2 frames, 3 checkpoint, 4 diagnostics, 5 summary).
  const std::vector<KillCase> cases = {
      {"step:1", ""},          {"step:39", ""},          {"step:99", ""},
      {"step:100", ""},        {"step:101", ""},         {"step:333", ""},
      {"step:440", ""},        {"step:777", ""},         {"step:1000", ""},
      {"step:1499", ""},       {"step:1500", ""},        {"flushed:300", ""},
      {"written:300", ""},     {"written:1200", ""},     {"flushed:1500", ""},
      {"written:1500", ""},    {"commit:1", ""},         {"commit:2", ""},
      {"commit:3", ""},        {"commit:4", ""},         {"commit:5", ""},
      {"step:250", "step:640"}, {"written:500", "commit:4"},
      {"flushed:0", "", true}, {"written:0", "", true},
  };
  TempFolder folder;
  const std::string input = folder.Path("in.orbz");
  SaveState(Fixture(), input);
  auto expected = UninterruptedOutputs(folder, input, "100");
  ASSERT_EQ(expected.size(), 2u);
  // The run is long enough to annihilate the pair and to draw many frames.
  ASSERT_NE(expected["t.csv"]["d.csv"].find(",4\n"), std::string::npos);
  ASSERT_GT(expected["t.csv"].size(), 30u);

  for (std::size_t i = 0; i < cases.size(); ++i) {
    const KillCase& c = cases[i];
    const std::string trajectory = i % 2 == 0 ? "t.csv" : "t.xyz";
    SCOPED_TRACE(c.First + " " + c.Second + " " + trajectory);
    const std::string work = folder.Path("case" + std::to_string(i));
    std::filesystem::create_directory(work);
    const std::vector<std::string> args = RunArgs(input, work, trajectory);
    ASSERT_EQ(RunKilledAt(args, c.First).ExitCode, -1);  // killed, not exited
    const std::vector<std::string> resume = {"run", work + "/ck.orbz", "--continue"};
    if (c.NoResumePoint) {
      const CliResult r = RunCli(resume);
      EXPECT_EQ(r.ExitCode, 2);
      EXPECT_NE(r.Err.find("ck..resume"), std::string::npos) << r.Err;
      ASSERT_EQ(RunCli(args).ExitCode, 0);  // starts over; its files take the dead one's place
    } else {
      if (!c.Second.empty()) {
        ASSERT_EQ(RunKilledAt(resume, c.Second).ExitCode, -1);
      }
      const CliResult r = RunCli(resume);
      ASSERT_EQ(r.ExitCode, 0) << r.Err;
    }
    EXPECT_EQ(Hidden(work), std::vector<std::string>{});
    const auto got = Outputs(work);
    ASSERT_EQ(got.size(), expected[trajectory].size());
    for (const auto& [name, bytes] : expected[trajectory]) {
      SCOPED_TRACE(name);
      ASSERT_EQ(got.count(name), 1u);
      EXPECT_TRUE(got.at(name) == bytes) << "differs";
    }
  }
}

// A pair annihilated at the first step the diagnostics look at after the
// checkpoint (no row between the two) is booked with its last values: the
// energy error goes on as in the uninterrupted run.
TEST(CliContinue, AnAnnihilationJustAfterTheCheckpointIsBookedAsInTheUninterruptedRun) {
  TempFolder folder;
  const std::string input = folder.Path("in.orbz");
  SaveState(Fixture(), input);
  // The step of the annihilation, from the diagnostics of every step.
  ASSERT_EQ(RunCli({"run", input, "-n", kSteps, "-f", "PES", "--diagnostics",
                    folder.Path("every.csv")})
                .ExitCode,
            0);
  const std::string every = ReadBytes(folder.Path("every.csv"));
  const std::size_t at = every.find(",4\n");
  ASSERT_NE(at, std::string::npos);
  const std::size_t line = every.rfind('\n', at) + 1;
  const long long removed = std::stoll(every.substr(line, every.find(',', line) - line));
  ASSERT_GT(removed, 1);
  const std::string checkpoint = std::to_string(removed - 1);
  auto args = [&](const std::string& work) {
    return std::vector<std::string>{"run", input, "-n", kSteps, "-f", "PES", "--every", "1000",
                                    "--diagnostics", work + "/d.csv", "--summary",
                                    work + "/s.json", "--checkpoint", work + "/ck.orbz",
                                    "--checkpoint-every", checkpoint};
  };
  for (const std::string name : {"reference", "work"})
    std::filesystem::create_directory(folder.Path(name));
  ASSERT_EQ(RunCli(args(folder.Path("reference"))).ExitCode, 0);
  ASSERT_EQ(RunKilledAt(args(folder.Path("work")), "step:" + checkpoint).ExitCode, -1);
  ASSERT_EQ(RunCli({"run", folder.Path("work/ck.orbz"), "--continue"}).ExitCode, 0);
  EXPECT_TRUE(Outputs(folder.Path("work")) == Outputs(folder.Path("reference")));
}

// orbenza-cli started in the background, its output to /dev/null.
pid_t StartCli(const std::vector<std::string>& args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
  const pid_t pid = SpawnCli(args, actions);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The step a resume point names, or -1 while there is none.
long long ResumeStep(const std::string& name) {
  const std::string text = ReadBytes(name);
  const std::size_t at = text.find("\nstep=");
  return at == std::string::npos ? -1 : std::stoll(text.substr(at + 6));
}

TEST(CliContinue, KilledFromOutsideAtRandomMomentsItEndsAsTheUninterruptedRun) {
  std::mt19937 random(std::random_device{}());
  TempFolder folder;
  const std::string input = folder.Path("in.orbz");
  SaveState(Fixture(), input);
  auto expected = UninterruptedOutputs(folder, input, "10");
  ASSERT_EQ(expected.size(), 2u);
  for (int round = 0; round < 4; ++round) {
    const std::string trajectory = round % 2 == 0 ? "t.csv" : "t.xyz";
    const long long after = std::uniform_int_distribution<long long>(0, 1400)(random);
    SCOPED_TRACE("killed once the resume point passed step " + std::to_string(after) + ", " +
                 trajectory);
    const std::string work = folder.Path("round" + std::to_string(round));
    std::filesystem::create_directory(work);
    const pid_t pid = StartCli(RunArgs(input, work, trajectory, "10"));
    ASSERT_GT(pid, 0);
    int status = 0;
    bool ended = false;
    while (!ended && ResumeStep(work + "/ck..resume") < after) {
      ended = waitpid(pid, &status, WNOHANG) == pid;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!ended) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    const CliResult r = RunCli({"run", work + "/ck.orbz", "--continue"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(Hidden(work), std::vector<std::string>{});
    EXPECT_TRUE(Outputs(work) == expected[trajectory]);
  }
}

// A resume point that does not fit is refused, naming why, and changes nothing.
TEST(CliContinue, AResumePointThatDoesNotFitIsRefused) {
  TempFolder folder;
  const std::string input = folder.Path("in.orbz");
  SaveState(Fixture(), input);
  const std::string work = folder.Path("work");
  std::filesystem::create_directory(work);
  ASSERT_EQ(RunKilledAt(RunArgs(input, work, "t.csv"), "step:500").ExitCode, -1);
  const std::string point = work + "/ck..resume";
  const std::string pristine = ReadBytes(point);
  struct Case {
    std::string Name;
    std::vector<std::string> Extra;  // options beside --continue
    std::string From, To;            // a change of the resume point
    int ExitCode;
    std::string Message;
  };
  const std::string self = std::to_string(getpid());
  const std::vector<Case> cases = {
      {"an option of the run", {"-n", "10"}, "", "", 1, "--steps cannot be given with it"},
      {"a setting", {"-f", "E"}, "", "", 1, "--formula cannot be given with it"},
      {"another version", {}, "orbenza=", "orbenza=0.", 2, "not this version"},
      {"its writer runs on", {}, "\npid=", "\npid=" + self + "\nx=", 2, "still going"},
      {"the trajectory is gone", {}, "trajectory.file=", "trajectory.file=/nowhere", 2,
       "is gone"},
      {"a line without =", {}, "\nsteps=", "\nsteps\nx=", 2, "Not a resume file (line"},
      {"a step past the end", {}, "\nstep=500", "\nstep=5000", 2, "step 5000 of 1500"},
      {"a broken record", {}, "record=", "record=zz", 2, "record="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string changed = pristine;
    if (!c.From.empty()) {
      const std::size_t at = changed.find(c.From);
      ASSERT_NE(at, std::string::npos);
      changed.replace(at, c.From.size(), c.To);
    }
    WriteBytes(point, changed);
    std::vector<std::string> args = {"run", work + "/ck.orbz", "--continue"};
    args.insert(args.end(), c.Extra.begin(), c.Extra.end());
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.ExitCode, c.ExitCode);
    EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
    EXPECT_FALSE(Exists(work + "/t.csv"));
  }
  std::filesystem::remove(point);
  const CliResult r = RunCli({"run", work + "/ck.orbz", "--continue"});
  EXPECT_EQ(r.ExitCode, 2);
  EXPECT_NE(r.Err.find("ck..resume"), std::string::npos) << r.Err;
}

// A full disk under one output during the steps: the run stops after that
// step, says so, and the outputs elsewhere hold the state after it.
TEST(CliContinue, AFullDiskMidRunNamesTheStepAndTheOtherOutputsAreWritten) {
  TempFolder folder;
  const std::string small = folder.Path("small");
  std::filesystem::create_directory(small);
  if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=32k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here";
  const std::string input = folder.Path("in.orbz");
  SaveState(Fixture(), input);
  const CliResult r =
      RunCli({"run", input, "-n", "2000", "-o", folder.Path("out.orbz"), "--trajectory",
              small + "/t.csv", "--diagnostics", folder.Path("d.csv"),
              "--summary", folder.Path("s.json")});
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(small))
    left.push_back(entry.path().filename().string());
  umount(small.c_str());
  EXPECT_EQ(r.ExitCode, 2);
  const std::regex said("orbenza-cli: step ([0-9]+): Disk full: " + small + "/t.csv\n");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(r.Err, match, said)) << r.Err;
  const std::string step = match[1];
  EXPECT_LT(std::stoll(step), 2000);
  EXPECT_EQ(left, std::vector<std::string>{});
  // The final configuration is that of a run of exactly that many steps.
  ASSERT_EQ(RunCli({"run", input, "-n", step, "-o", folder.Path("alone.orbz")}).ExitCode, 0);
  EXPECT_TRUE(ReadBytes(folder.Path("out.orbz")) == ReadBytes(folder.Path("alone.orbz")));
  EXPECT_NE(ReadBytes(folder.Path("d.csv")).find("\n" + step + ","), std::string::npos);
  EXPECT_NE(ReadBytes(folder.Path("s.json")).find("\"present\""), std::string::npos);
}

}  // namespace
}  // namespace orbenza::testing
