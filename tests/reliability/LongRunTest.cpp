// A long batch run keeps its memory: the peak resident size of orbenza-cli
// after a million steps is that of a thousand steps, within a margin far below
// what a leak of one byte a step would add.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "state/ConfigFile.h"
#include "support/TempFolder.h"

namespace orbenza {
namespace {

constexpr long kMarginKilobytes = 512;  // a leak of one byte a step adds about 1000

struct RunResult {
  int exitCode = -1;
  long peakKilobytes = 0;  // peak resident size of the child
};

RunResult RunCli(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string program = ORBENZA_CLI_PATH;
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) return {};
  if (child == 0) {
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status)) return {};
  return {WEXITSTATUS(status), usage.ru_maxrss};
}

TEST(LongRun, MillionStepsUnderEUseNoMoreMemoryThanAThousand) {
  testing::TempFolder folder;
  SimulationState state;
  state.Dt = 0.001L;
  // A square of four gravons at rest, as the default figure: they swing and never meet.
  const Extended corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int slot = 1; slot <= 4; ++slot) {
    state.Table.Present[slot] = 1;
    state.Table.A[slot] = state.Table.B[slot] = state.Table.C[slot] = 1;
    state.Table.D[slot] = state.Table.F[slot] = 1;
    state.Table.X[slot] = corners[slot - 1][0];
    state.Table.Y[slot] = corners[slot - 1][1];
  }
  const std::string config = folder.File("square.orbz");
  WriteConfiguration(state, config);

  const auto run = [&](const char* steps, const char* output) {
    return RunCli({"run", config, "-n", steps, "-f", "E", "-j", "1", "-o", folder.File(output)});
  };
  const RunResult shortRun = run("1000", "short.orbz");
  const RunResult longRun = run("1000000", "long.orbz");
  ASSERT_EQ(shortRun.exitCode, 0);
  ASSERT_EQ(longRun.exitCode, 0);
  EXPECT_GT(shortRun.peakKilobytes, 0);
  EXPECT_LE(longRun.peakKilobytes, shortRun.peakKilobytes + kMarginKilobytes)
      << "a thousand steps: " << shortRun.peakKilobytes
      << " kB, a million: " << longRun.peakKilobytes << " kB";
  // The run went on to the end: the result differs from the short run's.
  EXPECT_NE(testing::ReadBytes(folder.File("long.orbz")),
            testing::ReadBytes(folder.File("short.orbz")));
}

}  // namespace
}  // namespace orbenza
