// run --checkpoint killed outright (SIGKILL) at points of its run, then
// `run CK.orbz --continue`: every output ends byte for byte as the
// uninterrupted run's, and no temporary file stays behind. The kill points
// are chosen through ORBENZA_KILL_AT, so each case dies at the same step on
// a loaded machine as on an idle one.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "CliRunner.h"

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

// The run of every case, its outputs in `folder`.
std::vector<std::string> RunArgs(const std::string& input, const std::string& folder,
                                 const std::string& trajectory) {
  return {"run",         input,          "-n",         kSteps,
          "-f",          "PES",          "--every",    "40",
          "--checkpoint", folder + "/ck.orbz", "--checkpoint-every", "100",
          "-o",          folder + "/out.orbz", "--trajectory", folder + "/" + trajectory,
          "--diagnostics", folder + "/d.csv", "--summary", folder + "/s.json",
          "--frames",    folder + "/frames", "--size",    "40x30"};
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
  std::map<std::string, std::map<std::string, std::string>> expected;
  for (const std::string trajectory : {"t.csv", "t.xyz"}) {
    const std::string reference = folder.Path("reference-" + trajectory);
    std::filesystem::create_directory(reference);
    const CliResult r = RunCli(RunArgs(input, reference, trajectory));
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    expected[trajectory] = Outputs(reference);
  }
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

}  // namespace
}  // namespace orbenza::testing
