// run: steps a configuration with the window's engine and writes the final
// configuration, a trajectory table and a summary.

#include <chrono>
#include <cstdio>
#include <iostream>
#include <limits>
#include <optional>
#include <string>

#include "Command.h"
#include "ExactNumber.h"
#include "OpenConfiguration.h"
#include "Progress.h"
#include "TextFiles.h"
#include "dynamics/StepEngine.h"
#include "state/ConfigFile.h"
#include "state/Errors.h"
#include "state/FileIo.h"

namespace orbenza::cli {

namespace {

constexpr std::int64_t kDefaultSteps = 1000;
constexpr std::int64_t kMaxThreads = 256;

struct RunRequest {
  std::string Input;
  std::int64_t Steps = kDefaultSteps;
  StepSettings Settings;
  std::optional<Extended> Dt;
  std::optional<std::string> Output;
  std::optional<std::string> Trajectory;
  std::int64_t Every = 1;
  int Threads = 0;
};

FormulaKind ParseFormula(const std::string& text) {
  if (text == "E") return FormulaKind::E;
  if (text == "PE") return FormulaKind::PE;
  if (text == "PES") return FormulaKind::PES;
  throw UsageError("--formula must be E, PE or PES, not '" + text + "'");
}

bool ParseTaonMode(const std::string& text) {
  if (text == "gravon") return false;
  if (text == "taon") return true;
  throw UsageError("--mode must be gravon or taon, not '" + text + "'");
}

void ParseOmit(const std::string& text, FormulaSettings& settings) {
  std::size_t start = 0;
  for (;;) {
    auto comma = text.find(',', start);
    std::string group = text.substr(start, comma - start);
    if (group == "1+6") {
      settings.Omit16 = true;
    } else if (group == "2") {
      settings.Omit2 = true;
    } else if (group == "3-5") {
      settings.Omit35 = true;
    } else {
      throw UsageError("--omit takes a comma list of 1+6, 2 and 3-5, not '" + text + "'");
    }
    if (comma == std::string::npos) return;
    start = comma + 1;
  }
}

RunRequest ParseRequest(const ParsedArgs& args) {
  RunRequest request;
  request.Input = OnlyPositional(args, "CONFIG.orbz");
  if (auto v = args.Value("steps"))
    request.Steps = ParseCount(*v, 0, std::numeric_limits<std::int32_t>::max(), "--steps");
  if (auto v = args.Value("formula")) request.Settings.Formula.Formula = ParseFormula(*v);
  if (auto v = args.Value("mode")) request.Settings.Formula.TaonMode = ParseTaonMode(*v);
  if (auto v = args.Value("omit")) ParseOmit(*v, request.Settings.Formula);
  request.Settings.Cool = args.Has("cool");
  if (auto v = args.Value("dt")) request.Dt = ParseValueOption(*v, "--dt");
  request.Output = args.Value("output");
  request.Trajectory = args.Value("trajectory");
  if (auto v = args.Value("every")) {
    if (!request.Trajectory) throw UsageError("--every needs --trajectory");
    request.Every = ParseCount(*v, 1, std::numeric_limits<std::int32_t>::max(), "--every");
  }
  if (auto v = args.Value("threads"))
    request.Threads = static_cast<int>(ParseCount(*v, 0, kMaxThreads, "--threads"));
  return request;
}

int PresentCount(const SimulationState& state) {
  int count = 0;
  for (int slot = 1; slot <= state.SlotCount; ++slot) count += state.IsPresent(slot) ? 1 : 0;
  return count;
}

// The trajectory table: the header, then step,slot,x,y,z,ux,uy,uz for every
// present slot of each state added; buffered and written through a temporary
// file that replaces the target on Commit.
class TrajectoryWriter {
 public:
  explicit TrajectoryWriter(const std::string& target) : file_(target) {
    rows_ = "step,slot,x,y,z,ux,uy,uz\n";
  }

  void Add(const SimulationState& state, std::int64_t step) {
    const ParticleTable& t = state.Table;
    for (int slot = 1; slot <= state.SlotCount; ++slot) {
      if (!state.IsPresent(slot)) continue;
      rows_ += std::to_string(step) + ',' + std::to_string(slot);
      for (Extended v : {t.X[slot], t.Y[slot], t.Z[slot], t.Ux[slot], t.Uy[slot], t.Uz[slot]}) {
        rows_ += ',';
        rows_ += FormatExact(v);
      }
      rows_ += '\n';
    }
    if (rows_.size() > kBufferSize) {
      file_.Append(rows_);
      rows_.clear();
    }
  }

  void Commit() {
    file_.Append(rows_);
    file_.Commit();
  }

 private:
  static constexpr std::size_t kBufferSize = 1 << 16;
  file_io::ReplacementFile file_;
  std::string rows_;
};

std::string Summary(std::int64_t steps, double seconds, int present, int annihilations) {
  char text[200];
  double rate = seconds > 0 ? static_cast<double>(steps) / seconds : 0;
  std::snprintf(text, sizeof text, "%lld steps in %.3f s, %.0f steps/s, %d slots present, %d %s",
                static_cast<long long>(steps), seconds, rate, present, annihilations,
                annihilations == 1 ? "annihilation" : "annihilations");
  return text;
}

int ExecuteRun(const ParsedArgs& args) {
  const RunRequest request = ParseRequest(args);

  SimulationState state;
  OpenConfiguration(state, request.Input);
  if (request.Dt) state.Dt = *request.Dt;
  if (request.Output) file_io::CheckReplaceable(*request.Output);  // fails before a long run
  std::optional<TrajectoryWriter> trajectory;
  if (request.Trajectory) {
    trajectory.emplace(*request.Trajectory);
    trajectory->Add(state, 0);
  }

  const int presentAtStart = PresentCount(state);
  StepEngine engine(request.Threads);
  std::int32_t count = 0;
  std::int64_t done = 0;
  std::optional<std::string> fault;
  auto start = std::chrono::steady_clock::now();
  {
    ProgressBar progress(request.Steps);
    try {
      while (done < request.Steps) {
        engine.Step(state, request.Settings, count);
        ++done;
        if (trajectory && done % request.Every == 0) trajectory->Add(state, done);
        progress.Update(done);
      }
    } catch (const FloatingPointError& error) {
      fault = "step " + std::to_string(done + 1) + ": " + error.what();
    }
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  if (trajectory) trajectory->Commit();
  if (request.Output) WriteConfiguration(state, *request.Output);
  const int present = PresentCount(state);
  std::cout << Summary(done, seconds, present, (presentAtStart - present) / 2) << std::endl;
  if (fault) {
    std::cerr << "orbenza-cli: " << *fault << std::endl;
    return kExitFault;
  }
  return kExitSuccess;
}

}  // namespace

const Command& RunCommand() {
  static const Command command{
      "run",
      "orbenza-cli run CONFIG.orbz [options]",
      "Loads a configuration as File > Open does (its Dt, AnnDistance and AnnEnabled\n"
      "are the working values, the step count starts at 0) and performs steps with\n"
      "the window's engine. Prints a summary line at the end, and a progress bar on\n"
      "standard error while that is a terminal.\n\n"
      "  -n, --steps N           steps to perform (default 1000)\n"
      "  -f, --formula E|PE|PES  interaction formula (default E)\n"
      "  -m, --mode gravon|taon  particle mode (default gravon)\n"
      "      --omit GROUPS       PES groups switched off: a comma list of 1+6, 2, 3-5\n"
      "      --cool              damping: velocities times 0.99 each step\n"
      "      --dt VALUE          time step instead of the file's Dt\n"
      "  -o, --output FILE.orbz  write the final configuration (with the Dt used)\n"
      "      --trajectory FILE.csv\n"
      "                          write step,slot,x,y,z,ux,uy,uz for every present slot\n"
      "                          at step 0 and every K steps; exact numbers with '.'\n"
      "      --every K           trajectory interval in steps (default 1)\n"
      "  -j, --threads N         worker threads of the engine (0: as many as useful)\n\n"
      "A floating-point fault ends the run with exit code 3 and the message\n"
      "'step S: <fault>'; the output and the trajectory then hold the state after\n"
      "the last complete step. Output files are replaced atomically.\n",
      {{"steps", 'n', true},
       {"formula", 'f', true},
       {"mode", 'm', true},
       {"omit", 0, true},
       {"cool", 0, false},
       {"dt", 0, true},
       {"output", 'o', true},
       {"trajectory", 0, true},
       {"every", 0, true},
       {"threads", 'j', true}},
      ExecuteRun};
  return command;
}

}  // namespace orbenza::cli
