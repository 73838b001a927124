#pragma once
// Runs the built orbenza-cli as a child process and collects what it printed,
// and makes the files the tests hand to it.

#include <spawn.h>
#include <sys/types.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "state/SimulationState.h"

namespace orbenza::testing {

struct CliResult {
  int ExitCode = -1;  // the exit status, or -1 when the program did not exit normally
  std::string Out;
  std::string Err;           // standard error without the settings line
  std::string SettingsLine;  // "settings: formula=E (default), ...\n", or "" when none was written
};

// Starts orbenza-cli with `args`, its files and signals as `actions` and
// `attributes` (none when nullptr) set them: its process id, or -1 when it
// could not be started.
pid_t SpawnCli(const std::vector<std::string>& args, const posix_spawn_file_actions_t& actions,
               const posix_spawnattr_t* attributes = nullptr);

// Runs orbenza-cli with `args`, standard input read from `input` (a file name).
CliResult RunCli(const std::vector<std::string>& args, const std::string& input = "/dev/null");
// The same with standard error on a pseudo-terminal: Err is what appeared there.
CliResult RunCliWithTerminal(const std::vector<std::string>& args);

// A temporary folder, removed with everything in it at the end of the test.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string Path(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadBytes(const std::string& name);
void WriteBytes(const std::string& name, const std::string& bytes);
bool Exists(const std::string& name);

// One slot of a test configuration.
struct TestSlot {
  int Slot = 1;
  Extended A = 1, B = 1, C = 1, D = 1, F = 1;
  Extended X = 0, Y = 0, Z = 0;
  Extended Ux = 0, Uy = 0, Uz = 0;
  std::uint8_t Present = 1;
};

// A state of 60 slots holding `slots` and the three globals, as a file would load it.
SimulationState MakeState(std::initializer_list<TestSlot> slots, Extended dt = 0.001L,
                          Extended annDistance = 0.01L, std::uint8_t annEnabled = 0);

// Writes `state` as the configuration file `name`.
void SaveState(SimulationState state, const std::string& name);

// The configuration file `name` as File > Open loads it (60 slots, the record
// copied into the state).
SimulationState LoadState(const std::string& name);

// Three slots with equal parameters, moving: a short run under any formula.
SimulationState ThreeMovingSlots();

// Four particles a little apart, with parameters every formula can evaluate,
// that stay apart for a long run.
SimulationState FourParticles();

}  // namespace orbenza::testing
