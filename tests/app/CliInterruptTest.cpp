// run ended by a signal or killed outright: the outputs hold a whole number of
// steps, no temporary file stays behind, the checkpoint is a configuration a
// run can go on from.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <thread>

#include "CliRunner.h"
#include "state/ConfigFile.h"

extern char** environ;

namespace orbenza::testing {
namespace {

using ::testing::HasSubstr;
using namespace std::chrono_literals;

constexpr auto kPatience = 60s;  // for a child to reach a point of its run

// One free particle at velocity 1 with Dt 1: after n steps X is exactly n.
SimulationState StepCounter() {
  // Whole numbers of this size are held exactly in floating point, so the checkpoint test can read
  // the number of steps done straight from X.
  return MakeState({{.Slot = 1, .A = 0, .B = 0, .X = 0, .Ux = 1}}, 1.0L);
}

// orbenza-cli started in the background, standard output and error to files
// in `folder`, with the three signals at their default action whatever the
// test's own were.
class RunningCli {
 public:
  RunningCli(const std::vector<std::string>& args, const std::string& folder)
      : out_(folder + "/stdout"), err_(folder + "/stderr") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A signal that is ignored stays ignored in a started program, as SIGHUP is under nohup.
    // Without this reset the child could inherit that and the test would depend on how it was
    // launched.
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, s);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // The set of default signals has no effect unless this flag is set too.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_ = SpawnCli(args, actions, &attributes);
    // Both objects are released before the check of pid_, so the throw below leaks neither.
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (pid_ < 0) throw std::runtime_error("cannot start " ORBENZA_CLI_PATH);
  }

  // Ends a child that a failed assertion left running, then reaps it so that no zombie remains.
  // The guard is needed because Wait sets pid_ to -1, and kill reads -1 as every process the
  // caller may signal.
  ~RunningCli() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Wait();
    }
  }

  // Call it only before Wait, which gives up the process id.
  void Signal(int signal) { kill(pid_, signal); }

  // Waits for the end: the exit code, or -signal when a signal ended it.
  int Wait() {
    int status = 0;
    // waitpid can be cut short by a signal to the test itself. EINTR therefore means try again,
    // and any other error is final.
    while (waitpid(pid_, &status, 0) < 0)
      if (errno != EINTR) throw std::runtime_error("waitpid failed");
    pid_ = -1;
    // The sign tells the two endings apart: 130 is a program that caught SIGINT and exited by
    // itself, -2 one that SIGINT killed.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }

  // Reads the file as it is now, so the text is complete only once Wait has returned.
  std::string Out() const { return ReadBytes(out_); }
  std::string Err() const { return ReadBytes(err_); }

 private:
  pid_t pid_ = -1;
  std::string out_, err_;
};

std::set<std::string> Entries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// Takes a leading dot as the mark of a temporary file. directory_iterator leaves out "." and "..",
// so these cannot give a false hit.
bool AnyHidden(const std::string& folder) {
  for (const std::string& name : Entries(folder))
    if (name[0] == '.') return true;
  return false;
}

// Polls until `ready` holds; false after kPatience.
template <typename Ready>
bool AwaitCondition(Ready ready) {
  // The steady clock keeps the limit right even if the system time is changed during the wait.
  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (!ready()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// The step of the trajectory's last row.
long long LastTrajectoryStep(const std::string& text) {
  // The text must end in a newline. Starting the search at size - 2 steps over it: in "1,a\n2,b\n"
  // it starts at index 6, finds the newline at 3, and the last row begins at 4, giving step 2.
  const auto lineStart = text.rfind('\n', text.size() - 2) + 1;
  return std::stoll(text.substr(lineStart, text.find(',', lineStart) - lineStart));
}

struct SignalCase {
  // Also becomes the end of the test's name, so it may hold only letters and digits.
  std::string Name;
  std::vector<int> Signals;  // sent one right after the other (the kernel may
                             // deliver two different pending ones in either order)
  int ExitCode;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.Name; }

class CliInterrupt : public ::testing::TestWithParam<SignalCase> {};

TEST_P(CliInterrupt, OutputsHoldTheLastCompleteStepAndNoTemporaryFileStays) {
  // Most step counts are not multiples of 7, so the run will usually stop between two regular
  // rows. That is what gives the last check of this test its force.
  constexpr long long kEvery = 7;
  TempFolder folder;
  const std::string base = folder.Path("");
  // Holds nothing but the run's outputs. The input and the captured streams go to the folder
  // above, so the content of this one can be compared with exactly two names.
  const std::string work = folder.Path("work");
  std::filesystem::create_directory(work);
  const std::string input = folder.Path("in.orbz");
  SaveState(FourParticles(), input);

  // The step count is far beyond what the test waits for, so that the signal and not the last step
  // ends the run.
  RunningCli cli({"run", input, "-n", "2000000000", "-o", work + "/out.orbz", "--trajectory",
                  work + "/t.csv", "--every", std::to_string(kEvery)},
                 base);
  // The trajectory's temporary file shows that the run is under way.
  ASSERT_TRUE(AwaitCondition([&] { return AnyHidden(work); }));
  // Gives the run time to take some steps after opening its files.
  std::this_thread::sleep_for(50ms);
  for (int s : GetParam().Signals) cli.Signal(s);
  ASSERT_EQ(cli.Wait(), GetParam().ExitCode);

  const std::string err = cli.Err();
  const auto at = err.rfind("interrupted after step ");
  ASSERT_NE(at, std::string::npos) << err;
  // 23 is the length of "interrupted after step ", so the number starts right behind it; stoll
  // stops at the newline.
  const long long steps = std::stoll(err.substr(at + 23));
  // Rebuilding the message from the parsed number shows that it is the last thing written and that
  // nothing follows the number.
  EXPECT_EQ(err.substr(at), "interrupted after step " + std::to_string(steps) + "\n");
  EXPECT_THAT(cli.Out(), HasSubstr(std::to_string(steps) + " steps in"));
  EXPECT_EQ(Entries(work), (std::set<std::string>{"out.orbz", "t.csv"}));

  // A run of exactly the reported number of steps, never interrupted, must save the same bytes.
  // This proves that the reported step and the saved state belong together.
  CliResult reference =
      RunCli({"run", input, "-n", std::to_string(steps), "-o", folder.Path("ref.orbz")});
  ASSERT_EQ(reference.ExitCode, 0) << reference.Err;
  EXPECT_EQ(ReadBytes(work + "/out.orbz"), ReadBytes(folder.Path("ref.orbz")));
  // The last complete step is recorded, whether or not a multiple of --every.
  EXPECT_EQ(LastTrajectoryStep(ReadBytes(work + "/t.csv")), steps);
}

// The codes follow the shell's custom of 128 plus the signal number: 2 gives 130, 15 gives 143 and
// 1 gives 129. A second SIGINT must not change the outcome.
INSTANTIATE_TEST_SUITE_P(Signals, CliInterrupt,
                         ::testing::Values(SignalCase{"Int", {SIGINT}, 130},
                                           SignalCase{"Term", {SIGTERM}, 143},
                                           SignalCase{"Hup", {SIGHUP}, 129},
                                           SignalCase{"IntTwice", {SIGINT, SIGINT}, 130}),
                         [](const auto& info) { return info.param.Name; });

struct FailureCase {
  std::string Name;
  std::vector<std::string> Options;  // after "run"; names with a '.' are in the folder
  int ExitCode;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.Name; }

class CliFailedRun : public ::testing::TestWithParam<FailureCase> {};

TEST_P(CliFailedRun, LeavesTheFilesThereAsTheyWereAndNoTemporaryFile) {
  TempFolder folder;
  const std::string input = folder.Path("in.orbz");
  SaveState(FourParticles(), input);
  // All three files exist beforehand with known content, so a run that truncates or replaces one
  // before it fails is caught, even in a case that does not name that file.
  for (const char* name : {"out.orbz", "t.csv", "c.orbz"}) WriteBytes(folder.Path(name), "old");
  std::vector<std::string> args = {"run"};
  // "t.csv" becomes a path in the temporary folder while "10" stays as it is. A decimal number
  // such as 0.5 would be taken for a file name, so the cases must not use one.
  for (const std::string& option : GetParam().Options)
    args.push_back(option.find('.') != std::string::npos ? folder.Path(option) : option);

  CliResult r = RunCli(args);
  EXPECT_EQ(r.ExitCode, GetParam().ExitCode) << r.Err;
  EXPECT_FALSE(AnyHidden(folder.Path("")));
  for (const char* name : {"out.orbz", "t.csv", "c.orbz"})
    EXPECT_EQ(ReadBytes(folder.Path(name)), "old") << name;
}

// Code 1 stands for wrong options, 2 for a file that cannot be read or written.
INSTANTIATE_TEST_SUITE_P(
    Failures, CliFailedRun,
    ::testing::Values(
        FailureCase{"UsageError",
                    {"in.orbz", "-n", "10", "-o", "out.orbz", "--trajectory", "t.csv", "--bogus"},
                    1},
        FailureCase{"EveryWithoutCheckpoint",
                    {"in.orbz", "-o", "out.orbz", "--trajectory", "t.csv", "--checkpoint-every", "5"},
                    1},
        FailureCase{"CheckpointInAMissingFolder",
                    {"in.orbz", "-n", "10", "-o", "out.orbz", "--trajectory", "t.csv",
                     "--checkpoint", "none/c.orbz"},
                    2},
        FailureCase{"MissingInput",
                    {"missing.orbz", "-n", "10", "-o", "out.orbz", "--trajectory", "t.csv",
                     "--checkpoint", "c.orbz"},
                    2}),
    [](const auto& info) { return info.param.Name; });

TEST(CliCheckpoint, AfterKillNineHoldsAWholeConfigurationAtAMultipleOfK) {
  constexpr long long kEvery = 1000;
  TempFolder folder;
  const std::string input = folder.Path("in.orbz"), checkpoint = folder.Path("c.orbz");
  SaveState(StepCounter(), input);
  RunningCli cli({"run", input, "-n", "2000000000", "--checkpoint", checkpoint,
                  "--checkpoint-every", std::to_string(kEvery)},
                 folder.Path(""));
  ASSERT_TRUE(AwaitCondition([&] { return Exists(checkpoint); }));
  // Leaves time for further checkpoints, so the kill can land at any point, even during a save.
  std::this_thread::sleep_for(100ms);
  cli.Signal(SIGKILL);
  // SIGKILL cannot be caught, so the child has no chance to tidy up. The negative value also
  // proves that it was still running.
  ASSERT_EQ(cli.Wait(), -SIGKILL);

  SimulationState state;
  state.SlotCount = kSlotCount;
  ASSERT_NO_THROW(ReadConfiguration(state, checkpoint));
  LoadSnapshot(state);
  const Extended x = state.Table.X[1];
  EXPECT_GT(x, 0);
  // The cast drops any fraction, so equality means that X is a whole number of steps, as after
  // 37000 steps, which the next check then accepts as a multiple of 1000.
  EXPECT_EQ(x, static_cast<Extended>(static_cast<long long>(x)));
  EXPECT_EQ(static_cast<long long>(x) % kEvery, 0);
  EXPECT_EQ(ReadBytes(checkpoint).size(), 6688u);
}

TEST(CliCheckpoint, ARunGoesOnFromItBitForBit) {
  TempFolder folder;
  const std::string input = folder.Path("in.orbz"), checkpoint = folder.Path("c.orbz");
  SaveState(FourParticles(), input);

  CliResult whole = RunCli({"run", input, "-n", "300", "--dt", "0.002", "-o", folder.Path("a")});
  ASSERT_EQ(whole.ExitCode, 0) << whole.Err;
  // Ends at 250: the checkpoint holds the last multiple of 100 until the end.
  CliResult first = RunCli({"run", input, "-n", "250", "--dt", "0.002", "--checkpoint", checkpoint,
                            "--checkpoint-every", "100", "-o", folder.Path("b")});
  ASSERT_EQ(first.ExitCode, 0) << first.Err;
  // 250 is not a multiple of 100, so equal files show that the checkpoint is also written at the
  // end of the run.
  EXPECT_EQ(ReadBytes(checkpoint), ReadBytes(folder.Path("b")));
  // Passes no --dt, so the time step of 0.002 has to come from the checkpoint. 250 and 50 steps
  // add up to the 300 of the whole run.
  CliResult rest = RunCli({"run", checkpoint, "-n", "50", "-o", folder.Path("c")});
  ASSERT_EQ(rest.ExitCode, 0) << rest.Err;
  EXPECT_EQ(ReadBytes(folder.Path("c")), ReadBytes(folder.Path("a")));
}

}  // namespace
}  // namespace orbenza::testing
