/*
 * Starts the program as a child process, collects its exit code and both output streams, and
 * builds the configurations the tests feed it. RunCli sends both streams to files in a temporary
 * folder and reads them after the child has ended; RunCliWithTerminal gives the child a
 * pseudo-terminal as standard error and reads that while the child runs. Both go through SpawnCli
 * and Wait, then split off the settings line. The state builders end in MakeState, which passes
 * each state through a record so that it looks like a loaded one.
 */
#include "CliRunner.h"

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "state/ConfigFile.h"

extern char** environ;

namespace orbenza::testing {

namespace {

// The pointers refer into the strings of `args`, which must outlive the result and stay unchanged.
// The closing nullptr marks the end of the list for the child.
std::vector<char*> Argv(std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return argv;
}

int Wait(pid_t pid) {
  int status = 0;
  // A signal can interrupt the wait before the child has ended; EINTR therefore means trying
  // again.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The settings line that run, show and render write first on standard error,
// taken out of `result.Err` into `result.SettingsLine`.
void SeparateSettingsLine(CliResult& result) {
  const std::string_view prefix = "settings: ";
  // The prefix counts only at the start of a line, hence the newline in front. In "x\nsettings:
  // a\ny" the newline is found at 1, so the line starts at 2, and "x\ny" remains in Err.
  std::size_t at = result.Err.rfind("\n" + std::string(prefix));
  // A text that begins with the prefix is taken at 0. Not found has to stay npos: adding 1 would
  // wrap it to 0 and cut off the first line.
  at = result.Err.starts_with(prefix) ? 0 : at == std::string::npos ? at : at + 1;
  if (at == std::string::npos) return;
  const std::size_t end = result.Err.find('\n', at);
  // Without a closing newline the length is npos, and the rest of the text is taken.
  const std::size_t length = end == std::string::npos ? std::string::npos : end - at + 1;
  result.SettingsLine = result.Err.substr(at, length);
  result.Err.erase(at, length);
}

}  // namespace

pid_t SpawnCli(const std::vector<std::string>& args, const posix_spawn_file_actions_t& actions,
               const posix_spawnattr_t* attributes) {
  // The first argument is the program's own path, which also serves as the file to start. `all`
  // and `argv` only have to live until posix_spawn returns.
  std::vector<std::string> all = {ORBENZA_CLI_PATH};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv = Argv(all);
  pid_t pid = -1;
  return posix_spawn(&pid, argv[0], &actions, attributes, argv.data(), environ) == 0 ? pid : -1;
}

CliResult RunCli(const std::vector<std::string>& args, const std::string& input) {
  TempFolder capture;
  const std::string out = capture.Path("stdout"), err = capture.Path("stderr");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  // Files take output of any length, so the child never blocks on a full pipe while the parent
  // waits for it.
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const pid_t pid = SpawnCli(args, actions);
  posix_spawn_file_actions_destroy(&actions);
  if (pid < 0) throw std::runtime_error("cannot start " ORBENZA_CLI_PATH);
  CliResult result;
  // The wait comes before the reads, because the files are complete only when the child has ended.
  result.ExitCode = Wait(pid);
  result.Out = ReadBytes(out);
  result.Err = ReadBytes(err);
  SeparateSettingsLine(result);
  return result;
}

CliResult RunCliWithTerminal(const std::vector<std::string>& args) {
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
    throw std::runtime_error("openpty failed");
  TempFolder capture;
  const std::string out = capture.Path("stdout");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, slave, 2);
  posix_spawn_file_actions_addclose(&actions, master);
  const pid_t pid = SpawnCli(args, actions);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its own copy of this end: while it stays open, the read loop below
  // would never see the terminal close and would hang.
  close(slave);
  if (pid < 0) {
    close(master);
    throw std::runtime_error("cannot start " ORBENZA_CLI_PATH);
  }
  CliResult result;
  char buffer[4096];
  // Reading comes before Wait because the terminal buffers little; a child with more to write
  // would block, and neither side would get on.
  for (;;) {
    ssize_t got = read(master, buffer, sizeof buffer);
    if (got > 0) {
      result.Err.append(buffer, static_cast<std::size_t>(got));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // EIO once the child has closed the terminal
    }
  }
  close(master);
  result.ExitCode = Wait(pid);
  result.Out = ReadBytes(out);
  SeparateSettingsLine(result);
  return result;
}

TempFolder::TempFolder() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "orbenza-cli-test-XXXXXX").string();
  // mkdtemp replaces the six X in place, so the name is copied to path_ only afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

// A file that cannot be opened gives an empty string and no error, so a missing output looks like
// an empty one.
std::string ReadBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

bool Exists(const std::string& name) { return std::filesystem::exists(name); }

SimulationState MakeState(std::initializer_list<TestSlot> slots, Extended dt, Extended annDistance,
                          std::uint8_t annEnabled) {
  SimulationState state;
  state.SlotCount = kSlotCount;
  state.Dt = dt;
  state.AnnDistance = annDistance;
  state.AnnEnabled = annEnabled;
  ParticleTable& t = state.Table;
  // Slot is used directly as the index, so it must lie between 1 and kSlotCount. Slots not listed
  // keep what a new SimulationState holds.
  for (const TestSlot& s : slots) {
    t.A[s.Slot] = s.A, t.B[s.Slot] = s.B, t.C[s.Slot] = s.C, t.D[s.Slot] = s.D;
    t.F[s.Slot] = s.F;
    t.X[s.Slot] = s.X, t.Y[s.Slot] = s.Y, t.Z[s.Slot] = s.Z;
    t.Ux[s.Slot] = s.Ux, t.Uy[s.Slot] = s.Uy, t.Uz[s.Slot] = s.Uz;
    t.Present[s.Slot] = s.Present;
  }
  // Through a record and back, so the working copies are set as a load sets them.
  SaveSnapshot(state);
  LoadSnapshot(state);
  return state;
}

void SaveState(SimulationState state, const std::string& name) { WriteConfiguration(state, name); }

// The slot count is set first, then the record is read, and LoadSnapshot copies it into the
// working state last.
SimulationState LoadState(const std::string& name) {
  SimulationState state;
  state.SlotCount = kSlotCount;
  ReadConfiguration(state, name);
  LoadSnapshot(state);
  return state;
}

SimulationState ThreeMovingSlots() {
  return MakeState({{.Slot = 1, .A = 1, .B = 1, .C = 5, .D = 10, .F = 15, .Uy = 0.3L},
                    {.Slot = 2, .A = 1, .B = 1, .C = 5, .D = 10, .F = 15, .X = 1},
                    {.Slot = 5, .A = 1, .B = 1, .C = 5, .D = 10, .F = 15, .Y = 1.1L, .Uz = -0.2L}});
}

// Annihilation is off by MakeState's default, so all four slots remain for the summaries that
// expect four present.
SimulationState FourParticles() {
  return MakeState({{.Slot = 1, .A = 1, .B = 1, .C = 5, .D = 10, .F = 15, .X = 0, .Uy = 0.5},
                    {.Slot = 2, .A = 1, .B = 1, .C = 5, .D = 10, .F = 15, .X = 1},
                    {.Slot = 3, .A = 2, .B = 1.5, .C = 4, .D = 8, .F = 12, .Y = 1.25, .Uz = -1},
                    {.Slot = 6, .A = 0.5, .B = 2, .C = 6, .D = 9, .F = 11, .X = 1, .Z = 1.5}},
                   0.001L);
}

}  // namespace orbenza::testing
