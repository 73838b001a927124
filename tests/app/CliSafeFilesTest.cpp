// Files and numbers that a run must not take on trust: devices and FIFOs as
// outputs are written in place and as inputs refused; outputs are checked
// before the first step; not-a-number is refused as input and reported as a
// result. Every special file is made in the test's own folder.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <limits>
#include <string>
#include <vector>

#include "CliRunner.h"

// Runs the command line program as a child process against FIFOs, a device node, links, missing
// folders and not-a-number values, then checks its exit code, its messages and what is left on
// disk. Each test gets a new folder holding in.orbz. The FIFO and device tests share one table of
// command lines, whose placeholders Fill turns into paths. For a FIFO the reader thread must start
// before the command and be collected after it, because opening either end waits for the other.
extern char** environ;

namespace orbenza::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Ends the test process when a command waits on a FIFO for longer than it may.
class HangGuard {
 public:
  // SIGALRM is left at its default action, so a command or reader still blocked after 60 seconds
  // ends the whole test process.
  HangGuard() { alarm(60); }
  // Cancels the pending alarm; otherwise it would kill a later test running in the same process.
  ~HangGuard() { alarm(0); }
};

// Runs orbenza-cli with standard output on a pipe; Out is what came through it.
CliResult RunCliIntoPipe(const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child reads end of file from standard input instead of sharing the test's own.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  // The child must not keep the read end, or the pipe would still have a reader after the parent
  // closed its own.
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const pid_t pid = SpawnCli(args, actions);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end has to go before the read loop: while it is open, read
  // never reports end of file.
  close(out[1]);
  CliResult result;
  if (pid < 0) {
    close(out[0]);
    return result;
  }
  char chunk[4096];
  ssize_t n = 0;
  // The pipe is drained before waitpid because it holds a limited amount: a child blocked on a
  // full pipe would never exit.
  while ((n = read(out[0], chunk, sizeof chunk)) > 0)
    result.Out.append(chunk, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit status; -1 cannot be confused with a real one, which
  // lies between 0 and 255.
  result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Everything written to the FIFO `path` by one writer, read on another thread.
std::future<std::string> ReadFifo(const std::string& path) {
  // The async policy forces a thread at once. A deferred task would open the FIFO only at get(),
  // after the command that needs a reader. The path is captured by copy, so it does not depend on
  // the caller's string.
  return std::async(std::launch::async, [path] {
    std::string got;
    const int fd = open(path.c_str(), O_RDONLY);  // waits for the writer
    // A failed open yields an empty string, which the caller sees as a mismatch with the expected
    // bytes.
    if (fd < 0) return got;
    char chunk[4096];
    ssize_t n = 0;
    while ((n = read(fd, chunk, sizeof chunk)) > 0) got.append(chunk, static_cast<std::size_t>(n));
    close(fd);
    return got;
  });
}

bool IsFifo(const std::string& path) {
  struct stat info {};
  // lstat does not follow links, so a link put in the FIFO's place counts as a replacement, just
  // as a regular file does.
  return lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// GoogleTest builds a new fixture object for each test, so no test sees files or changes to
// in.orbz left by another.
class CliSafeFiles : public ::testing::Test {
 protected:
  void SetUp() override { SaveState(FourParticles(), In()); }
  std::string In() const { return folder_.Path("in.orbz"); }
  std::string Path(const std::string& name) const { return folder_.Path(name); }
  TempFolder folder_;
};

struct OutputCase {
  const char* Name;
  std::vector<std::string> Args;  // "OUT" stands for the output file, "IN" for in.orbz
  bool Timed = false;             // holds the seconds of the run: compared by its start
  bool Repeated = false;          // written more than once: a FIFO would need a reader each time
};

// Replaces whole arguments only: {"export", "IN", "-o", "OUT"} becomes export, the input path, -o,
// the output path. "OUT.xyz" would pass through unchanged, so callers turn it into "OUT" first.
std::vector<std::string> Fill(const std::vector<std::string>& args, const std::string& in,
                              const std::string& out) {
  std::vector<std::string> filled;
  for (const std::string& a : args) filled.push_back(a == "OUT" ? out : a == "IN" ? in : a);
  return filled;
}

// Flags left out are false. Only the checkpoint is marked as repeated and only the summary as
// timed; a new output option needs a row here to be covered by both the FIFO and the device test.
const OutputCase kOutputs[] = {
    {"run -o", {"run", "IN", "-n", "3", "-o", "OUT"}},
    {"trajectory", {"run", "IN", "-n", "3", "--trajectory", "OUT"}},
    {"xyz trajectory", {"run", "IN", "-n", "3", "--trajectory", "OUT.xyz"}},
    {"diagnostics", {"run", "IN", "-n", "3", "--diagnostics", "OUT"}},
    {"checkpoint",
     {"run", "IN", "-n", "3", "--checkpoint", "OUT", "--checkpoint-every", "2"},
     false,
     true},
    {"summary", {"run", "IN", "-n", "3", "--summary", "OUT"}, true},
    {"export", {"export", "IN", "-o", "OUT"}},
    {"render", {"render", "IN", "-o", "OUT", "--size", "40x30"}},
    {"law", {"law", "-f", "E", "-m", "taon", "--parity", "same", "--from", "0.5", "--to", "2",
             "--points", "5", "-o", "OUT"}},
};

TEST_F(CliSafeFiles, EveryWriterWritesAFifoInPlaceWithWhatAFileWouldGet) {
  const HangGuard guard;
  for (const OutputCase& c : kOutputs) {
    // The reader thread opens the FIFO once and stops at the first end of file, so a second write
    // would wait for a reader that never comes. The device test still runs this case.
    if (c.Repeated) continue;
    SCOPED_TRACE(c.Name);
    // The name's extension chooses the format (.xyz) or must be that of the format (.png).
    const std::string name = c.Name;
    const std::string extension =
        name == "xyz trajectory" ? ".xyz" : name == "render" ? ".png" : ".out";
    // Both names share the extension, so the two runs choose the same format and their bytes can
    // be compared.
    const std::string file = Path("file" + extension);
    const std::string fifo = Path("pipe" + extension);
    std::vector<std::string> args = c.Args;
    // The paths already carry .xyz, so the placeholder is reduced to the form that Fill
    // recognises.
    for (auto& a : args)
      if (a == "OUT.xyz") a = "OUT";
    const CliResult toFile = RunCli(Fill(args, In(), file));
    ASSERT_EQ(toFile.ExitCode, 0) << toFile.Err;
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Started before the command: opening a FIFO for writing waits until it has a reader.
    auto reader = ReadFifo(fifo);
    const CliResult toFifo = RunCli(Fill(args, In(), fifo));
    EXPECT_EQ(toFifo.ExitCode, 0) << toFifo.Err;
    // Waits until the writer closes. If the command never opened the FIFO, the reader stays in
    // open and HangGuard ends the test.
    const std::string got = reader.get();
    const std::string expected = ReadBytes(file);
    if (c.Timed) {
      // The elapsed time differs between the two runs, so only the text before the "seconds" key
      // is compared. If the key were absent, find would give npos and the whole text would be
      // required.
      EXPECT_THAT(got, StartsWith(expected.substr(0, expected.find("\"seconds\""))));
    } else {
      EXPECT_EQ(got, expected);
    }
    // Without this, two empty outputs would pass as equal.
    EXPECT_FALSE(expected.empty());
    EXPECT_TRUE(IsFifo(fifo)) << "the FIFO was replaced";
    // Most cases use the same pipe.out, and mkfifo fails on a name that exists.
    std::filesystem::remove(fifo);
    std::filesystem::remove(file);
  }
}

TEST_F(CliSafeFiles, StandardOutputOnAPipeTakesTheConfiguration) {
  // /dev/stdout leads to the pipe itself, so the configuration and the run's closing message
  // arrive in one stream.
  const CliResult r = RunCliIntoPipe({"run", In(), "-n", "2", "-o", "/dev/stdout"});
  ASSERT_EQ(r.ExitCode, 0);
  ASSERT_TRUE(RunCli({"run", In(), "-n", "2", "-o", Path("ref.orbz")}).ExitCode == 0);
  const std::string reference = ReadBytes(Path("ref.orbz"));
  // Checked first because substr throws when its start lies beyond the end of the string.
  ASSERT_GE(r.Out.size(), reference.size());
  EXPECT_EQ(r.Out.substr(0, reference.size()), reference);
  // The message must come after the last configuration byte, neither before nor among them; the 2
  // is the -n given above.
  EXPECT_THAT(r.Out.substr(reference.size()), StartsWith("2 steps in "));
}

TEST_F(CliSafeFiles, DeviceNodeStaysADeviceWhateverIsWrittenToIt) {
  const std::string null = Path("null");
  // Makes a node for Linux's null device in the test's folder, so a command that replaced its
  // output would hit this node and not the system's. Making one takes privileges, hence the skip.
  if (mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
    GTEST_SKIP() << "device nodes cannot be made here (not root)";
  for (const OutputCase& c : kOutputs) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> args = c.Args;
    // The node's name has no extension, so the xyz case becomes the same command as the plain
    // trajectory one.
    for (auto& a : args)
      if (a == "OUT.xyz") a = "OUT";
    const CliResult r = RunCli(Fill(args, In(), null));
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    struct stat info {};
    // Looked at after each command, since an output written aside and renamed over the node would
    // turn it into a regular file.
    ASSERT_EQ(lstat(null.c_str(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
  }
  // Several outputs may all go to the device.
  const CliResult r = RunCli({"run", In(), "-n", "2", "-o", null, "--trajectory", null,
                              "--diagnostics", null, "--summary", null});
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
}

TEST_F(CliSafeFiles, InputsThatAreFifosAreRefusedNamingThemWithoutWaiting) {
  const HangGuard guard;
  const std::string fifo = Path("fifo.orbz");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The first element spells out its type because the list's element type is deduced from it; the
  // bare braces after it then convert.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"show", fifo}, {"run", fifo, "-n", "1"}, {"export", fifo},
        {"render", fifo, "-o", Path("p.png")}}) {
    SCOPED_TRACE(args.front());
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_EQ(r.Err, "orbenza-cli: Not a regular file: " + fifo + "\n");
  }
  // No argument names this FIFO: run comes upon in..run beside in.orbz by itself, and the message
  // must still name it. The exit code is left unchecked here.
  ASSERT_EQ(mkfifo(Path("in..run").c_str(), 0600), 0);
  const CliResult r = RunCli({"run", In(), "-n", "1"});
  EXPECT_THAT(r.Err, HasSubstr("Not a regular file: " + Path("in..run")));
}

// Message is the text between the program's name and the quoted path that follows it.
struct ConflictCase {
  const char* Name;
  std::vector<std::string> Args;  // "IN" for in.orbz, other names files of the folder
  std::string Message;
};

TEST_F(CliSafeFiles, OutputsThatCollideAreRefusedBeforeAnythingIsWritten) {
  const ConflictCase cases[] = {
      {"trajectory and diagnostics",
       {"run", "IN", "--trajectory", "t.csv", "--diagnostics", "./t.csv"},
       "--trajectory and --diagnostics name the same file"},
      {"summary and checkpoint through a link",
       {"run", "IN", "--summary", "s.json", "--checkpoint", "link.json"},
       "--checkpoint and --summary name the same file"},
      {"trajectory over the input", {"run", "IN", "--trajectory", "in.orbz"},
       "--trajectory names the input file"},
      {"diagnostics over the input", {"run", "IN", "--diagnostics", "IN"},
       "--diagnostics names the input file"},
      {"export over its input", {"export", "IN", "-o", "in.orbz"},
       "--output names the input file"},
  };
  // The link's target is relative to the link's own folder and does not exist yet, so the
  // collision must be found while neither name leads to a file.
  std::filesystem::create_symlink("s.json", Path("link.json"));
  const std::string before = ReadBytes(In());
  for (const ConflictCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> args;
    // An argument with a dot is taken as a file of the folder and the rest stay as they are:
    // "t.csv" becomes a path, "--trajectory" does not. Options and values in the table must
    // therefore contain no dot.
    for (const std::string& a : c.Args)
      args.push_back(a == "IN" ? In() : a.find('.') != std::string::npos ? Path(a) : a);
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_THAT(r.Err, StartsWith("orbenza-cli: " + c.Message + " '"));
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(ReadBytes(In()), before);
    EXPECT_FALSE(Exists(Path("t.csv")));
    // Writing through link.json would create s.json, so this also covers the linked name.
    EXPECT_FALSE(Exists(Path("s.json")));
  }
}

TEST_F(CliSafeFiles, AConfigurationOutputMayReplaceTheInput) {
  const CliResult r = RunCli({"run", In(), "-n", "2", "-o", In(), "--checkpoint", Path("c.orbz")});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  // The checkpoint serves as the reference: at the end of the run it holds the same configuration
  // as the -o file.
  EXPECT_EQ(ReadBytes(In()), ReadBytes(Path("c.orbz")));
}

TEST_F(CliSafeFiles, AMissingFolderForAnyOutputFailsBeforeTheFirstStep) {
  for (const char* option : {"-o", "--trajectory", "--diagnostics", "--summary", "--checkpoint"}) {
    SCOPED_TRACE(option);
    // The option under test comes last. For --trajectory this gives the option twice, and the
    // later, bad path is the one reported.
    const CliResult r =
        RunCli({"run", In(), "-n", "5", "--trajectory", Path("t.csv"), "--frames", Path("frames"),
                option, Path("no/out")});
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_EQ(r.Err, "orbenza-cli: File not found: " + Path("no/out") + "\n");
    EXPECT_EQ(r.Out, "");
    // The trajectory's own path is valid in the other cases, yet it must not be created when
    // another output fails the check.
    EXPECT_FALSE(Exists(Path("t.csv")));
    EXPECT_FALSE(Exists(Path("frames/frame-000000.png"))) << "a frame was drawn before the check";
  }
  const CliResult render = RunCli({"render", In(), "-o", Path("no/p.png")});
  EXPECT_EQ(render.ExitCode, 2);
  EXPECT_EQ(render.Err, "orbenza-cli: File not found: " + Path("no/p.png") + "\n");
}

TEST_F(CliSafeFiles, NotANumberIsRefusedAtEveryOptionThatTakesAValue) {
  struct Case {
    std::vector<std::string> Args;
    std::string Message;
  };
  const std::vector<std::string> law = {"law", "-f", "E", "-m", "taon", "--parity", "same",
                                        "--from", "0.5", "--to", "2", "--points", "3"};
  // Appends one bad option to a complete law command, so that value is the only thing to refuse.
  auto lawWith = [&](const std::string& option, const std::string& value) {
    std::vector<std::string> args = law;
    args.insert(args.end(), {option, value});
    return args;
  };
  const Case cases[] = {
      {{"run", In(), "--dt", "nan"}, "--dt must be a finite number, not 'nan'"},
      {{"run", In(), "--dt", "-inf"}, "--dt must be a finite number, not '-inf'"},
      {{"run", In(), "--set", "A=nan"}, "--set 'A=nan' must be a finite number, not 'nan'"},
      {{"run", In(), "--set", "slots=1-2:F=INF"},
       "--set 'slots=1-2:F=INF' must be a finite number, not 'INF'"},
      {{"import", Path("t.csv"), "-o", Path("x.orbz"), "--dt", "nan"},
       "--dt must be a finite number, not 'nan'"},
      {{"import", Path("t.csv"), "-o", Path("x.orbz"), "--ann", "inf"},
       "--ann must be a finite number, not 'inf'"},
      {lawWith("--A", "nan"), "--A must be a finite number, not 'nan'"},
      {lawWith("--F", "-inf"), "--F must be a finite number, not '-inf'"},
  };
  // The import cases name a t.csv that does not exist: exit code 1 with the option's message shows
  // that values are checked before the input is opened.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Message);
    const CliResult r = RunCli(c.Args);
    EXPECT_EQ(r.ExitCode, 1);
    // The newline is part of the match, so the message must fill the first line; more text may
    // follow it.
    EXPECT_THAT(r.Err, StartsWith("orbenza-cli: " + c.Message + "\n"));
    EXPECT_EQ(r.Out, "");
  }
}

TEST_F(CliSafeFiles, ValuesThatBecomeNotANumberEndTheRunNamingTheStep) {
  SimulationState state = FourParticles();
  // The value is put into the saved file, since the options refuse not-a-number.
  state.Table.Ux[2] = std::numeric_limits<Extended>::quiet_NaN();
  SaveState(state, Path("nan.orbz"));
  const CliResult r = RunCli({"run", Path("nan.orbz"), "-n", "10", "--summary", Path("s.json"),
                              "-o", Path("out.orbz")});
  EXPECT_EQ(r.ExitCode, 3);
  EXPECT_EQ(r.Err, "orbenza-cli: step 1: Values became not-a-number\n");
  const std::string summary = ReadBytes(Path("s.json"));
  EXPECT_THAT(summary, HasSubstr("\"fault\": \"Values became not-a-number\", \"fault_step\": 1,"));
  // A maximum kept with fmax or a plain comparison skips not-a-number and would stay at 0, making
  // the failed run look exact.
  EXPECT_THAT(summary, Not(HasSubstr("\"max_relative_error\": \"0\"")));
  EXPECT_THAT(summary, HasSubstr("\"max_relative_error\": \"NAN\""));
  // The configuration is written even though the run ended in a fault.
  EXPECT_TRUE(Exists(Path("out.orbz")));
}

}  // namespace
}  // namespace orbenza::testing
