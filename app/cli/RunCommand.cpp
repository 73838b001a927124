// run: steps a configuration with the window's engine and writes the final
// configuration, a trajectory table and a summary.

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "Command.h"
#include "FormulaOptions.h"
#include "InterruptCatcher.h"
#include "OutputTargets.h"
#include "exchange/OpenConfiguration.h"
#include "exchange/OutputHeader.h"
#include "exchange/RunSettingsText.h"
#include "exchange/TextFiles.h"
#include "Progress.h"
#include "ResumeFile.h"
#include "ResumedFile.h"
#include "RunOutput.h"
#include "SlotOverrides.h"
#include "dynamics/NotANumber.h"
#include "dynamics/StepEngine.h"
#include "state/ConfigFile.h"
#include "state/SlotRange.h"
#include "state/Errors.h"
#include "state/FileIo.h"
#include "state/NumberText.h"

namespace orbenza::cli {

namespace {

// The help text repeats this number, so both must change together.
constexpr std::int64_t kDefaultSteps = 1000;
constexpr std::int64_t kMaxThreads = 256;

// The options that name a file the run writes; -o and --checkpoint a configuration.
const std::vector<OutputOption> kFileOutputs{
    {"output", true}, {"checkpoint", true}, {"trajectory"}, {"diagnostics"}, {"summary"}};

// What the options ask for, filled by ParseRequest for a new run and by PrepareContinued from the
// resume point. A continued run leaves Dt and Overrides empty, since the recorded configuration
// already includes their effect.
struct RunRequest {
  std::string Input;
  std::int64_t Steps = kDefaultSteps;
  StepSettings Settings;
  std::optional<Extended> Dt;
  std::vector<SlotOverride> Overrides;
  std::optional<std::string> Output;
  RunOutputList Outputs;
  int Threads = 0;
};

// Checks the command line before a configuration is loaded, so usage errors come first. Settings
// is not filled here: PrepareNew gets it from the load, which combines the options with the
// settings kept beside the file.
void ParseRequest(const ParsedArgs& args, RunRequest& request) {
  request.Input = OnlyPositional(args, "CONFIG.orbz");
  CheckOutputTargets(args, kFileOutputs, request.Input);
  // The limit is that of a 32-bit step count, because ExecuteRun and TimeCounter hold the count in
  // an int32.
  if (auto v = args.Value("steps"))
    request.Steps = ParseCount(*v, 0, std::numeric_limits<std::int32_t>::max(), "--steps");
  GivenRunSettingsOf(args);  // a bad value is said before any file is read
  if (auto v = args.Value("dt")) request.Dt = ParseFiniteOption(*v, "--dt");
  for (const std::string& text : args.Values("set")) request.Overrides.push_back(ParseSlotOverride(text));
  request.Output = args.Value("output");
  request.Outputs.AddFrom(args);
  if (auto v = args.Value("threads"))
    request.Threads = static_cast<int>(ParseCount(*v, 0, kMaxThreads, "--threads"));
}

// A time of zero gives a rate of 0 instead of a division by zero. 1000 steps in 0.5 s read "1000
// steps in 0.500 s, 2000 steps/s".
std::string Summary(std::int64_t steps, double seconds, int present, int annihilations) {
  const double rate = seconds > 0 ? static_cast<double>(steps) / seconds : 0;
  return std::to_string(steps) + " steps in " + FormatFixed(seconds, 3, '.') + " s, " +
         FormatFixed(rate, 0, '.') + " steps/s, " + std::to_string(present) +
         " slots present, " + std::to_string(annihilations) +
         (annihilations == 1 ? " annihilation" : " annihilations");
}

// Declared early because ResumeBase and PrepareContinued walk the same option list that the
// command registers.
std::vector<OptionDef> RunOptions();

// The options a run with --continue takes from its resume point: every one
// but those that shape the state and the settings (the checkpoint holds
// both), --threads and --continue itself.
bool KeptForContinue(const std::string& option) {
  // Built once, on the first call. The setting options are taken from RunSettingOptions, so a new
  // run setting is left out without a change here. An option not listed is kept by default, which
  // is what a new kind of output needs.
  static const std::set<std::string> notKept = [] {
    std::set<std::string> names{"steps", "dt", "set", kIgnoreRunSettings, "threads", "continue"};
    for (const OptionDef& setting : RunSettingOptions()) names.insert(setting.Long);
    return names;
  }();
  return notKept.count(option) == 0;
}

// Options that name a file or a folder: kept with absolute paths.
bool NamesPath(const std::string& option) {
  // A new option that takes a path has to be added here. Otherwise its value is stored as typed
  // and resolves against the folder in which the run is continued.
  static const std::set<std::string> paths{"output", "trajectory", "diagnostics",
                                           "frames", "checkpoint", "summary"};
  return paths.count(option) != 0;
}

// The run's own keys of its resume points.
ResumeRecord ResumeBase(const ParsedArgs& args, const RunRequest& request,
                        const std::optional<exchange::SourceFile>& source, int presentAtStart) {
  ResumeRecord base;
  base.Set("orbenza", ORBENZA_VERSION);
  // A start value for step 0; PrepareContinued takes the number of steps done from this key.
  base.Set("step", "0");
  base.Set("steps", std::to_string(request.Steps));
  // Each setting is stored under its own name, the same key that PrepareContinued hands to
  // ReadRunSetting.
  for (exchange::RunSetting setting : exchange::AllRunSettings())
    base.Set(std::string(exchange::RunSettingName(setting)),
             exchange::WriteRunSetting(setting, request.Settings));
  // Both keys are set together or not at all, so testing for "source" is enough when the run is
  // continued.
  if (source) {
    base.Set("source", source->Name);
    base.Set("source_sha256", source->Sha256);
  }
  base.Set("present_at_start", std::to_string(presentAtStart));
  // Lets a later --continue find out whether the process writing this run is still alive.
  base.Set("pid", std::to_string(getpid()));
  for (const OptionDef& def : RunOptions()) {
    if (!KeptForContinue(def.Long) || !args.Has(def.Long)) continue;
    if (!def.TakesValue) {
      base.Add("arg", "--" + def.Long);
      continue;
    }
    // Name and value become two entries, as two words of a command line, so that ParseOptions can
    // read them again. In /work, --trajectory t.csv is stored as "--trajectory" and "/work/t.csv".
    // Repeated values stay in the order args gives them.
    for (const std::string& value : args.Values(def.Long)) {
      base.Add("arg", "--" + def.Long);
      base.Add("arg", NamesPath(def.Long) ? AbsolutePath(value) : value);
    }
  }
  return base;
}

// A run ready for its steps: loaded, or taken up again from a resume point.
struct PreparedRun {
  RunRequest Request;
  SimulationState State;
  std::int64_t Done = 0;  // steps done before this process
  // In a continued run this is the count from the first start, so annihilations before the
  // checkpoint are included in the summary.
  int PresentAtStart = 0;
};

// Loads the configuration, applies the options that change it and starts the outputs. The order
// matters: the outputs and the resume record must see the state the first step will start from.
void PrepareNew(const ParsedArgs& args, PreparedRun& run) {
  RunRequest& request = run.Request;
  SimulationState& state = run.State;
  ParseRequest(args, request);
  request.Settings = LoadForRunWithOptions(state, request.Input, args, std::cerr);
  // Taken while the state is still as loaded, before --dt and --set change it.
  std::optional<exchange::SourceFile> source = exchange::SourceOf(state, request.Input);
  if (request.Dt) state.Dt = *request.Dt;
  // Must come before the slots are counted and before OnStart, so that what the outputs record for
  // step 0 includes the overrides.
  ApplySlotOverrides(state, request.Overrides);
  CheckOutputsWritable(args, kFileOutputs);  // fails before a long run
  if (request.Output) file_io::RemoveStaleTemporaries(*request.Output);
  run.PresentAtStart = PresentSlots(state);
  // Has to precede OnStart, which may write the checkpoint of step 0 and needs these keys in its
  // record.
  request.Outputs.SetResumeBase(ResumeBase(args, request, source, run.PresentAtStart));
  // The source is moved away here, which is possible only because ResumeBase has already copied
  // what it needs.
  request.Outputs.OnStart(state, request.Settings,
                          exchange::RunOrigin(request.Settings, state.Dt, request.Steps,
                                              std::move(source)));
}

// `run CK.orbz --continue`: the run's options, settings and state from CK..resume.
void PrepareContinued(const ParsedArgs& args, PreparedRun& run) {
  RunRequest& request = run.Request;
  SimulationState& state = run.State;
  request.Input = OnlyPositional(args, "CK.orbz");
  const std::string name = ResumeFileName(request.Input);
  // All other options are refused even if they repeat the recorded value. The check runs before
  // the resume file is read, so this error does not depend on that file.
  for (const OptionDef& def : RunOptions())
    if (def.Long != "threads" && def.Long != "continue" && args.Has(def.Long))
      throw UsageError("--continue takes the run's options from " + name + "; --" + def.Long +
                       " cannot be given with it");
  const ResumeRecord resume = ResumeRecord::Parse(exchange::ReadTextFile(name), name);
  // The versions must be equal as text; an older or a newer program is refused alike.
  if (resume.Get("orbenza") != ORBENZA_VERSION)
    throw IoError("The run was begun by orbenza " + resume.Get("orbenza") +
                  ", not this version " ORBENZA_VERSION ": " + name);
  // Signal 0 delivers nothing: success only shows that a process with this number exists and may
  // be signalled. Text that is no number becomes 0, and the test for a positive number keeps 0 and
  // negative values away from kill, where they would mean process groups. The recorded number may
  // equal our own when the system has reused it, which is no other writer.
  if (const pid_t writer = static_cast<pid_t>(std::atol(resume.Get("pid").c_str()));
      writer > 0 && writer != getpid() && kill(writer, 0) == 0)
    throw IoError("The run is still going (process " + std::to_string(writer) + "): " + name);
  // From here on this process is the run's writer.
  ResumeRecord base = resume;
  // Only the copy gets the new number. The record as read stays unchanged and goes to the outputs
  // below, which find their own keys in it.
  base.Set("pid", std::to_string(getpid()));
  // The recorded words pass through the normal parser, so from here on `kept` plays the part that
  // `args` has in a new run.
  ParsedArgs kept = ParseOptions(resume.All("arg"), RunOptions());
  if (auto threads = args.Value("threads")) {
    // Added before AddFrom, so that an output reading --threads from its options sees the value
    // given now. The recorded words never hold one.
    kept.Set("threads", *threads);
    request.Threads = static_cast<int>(ParseCount(*threads, 0, kMaxThreads, "--threads"));
  }
  request.Output = kept.Value("output");
  request.Outputs.AddFrom(kept);
  // Settings come from their own keys, because the options that set them are not among the
  // recorded words.
  for (exchange::RunSetting setting : exchange::AllRunSettings())
    exchange::ReadRunSetting(setting, resume.Get(std::string(exchange::RunSettingName(setting))),
                             request.Settings, name);
  // std::stoll and std::stoi throw invalid_argument or out_of_range, both logic errors; they are
  // turned into an IoError that names the file.
  try {
    request.Steps = std::stoll(resume.Get("steps"));
    run.Done = std::stoll(resume.Get("step"));
    run.PresentAtStart = std::stoi(resume.Get("present_at_start"));
  } catch (const std::logic_error&) {
    throw IoError("Not a resume file (a count does not read): " + name);
  }
  // Ensures 0 <= Done <= Steps <= the int32 maximum, which the narrowing casts of Done rely on.
  // Done equal to Steps is accepted: no step is performed, but the outputs are still committed.
  if (run.Done < 0 || run.Done > request.Steps ||
      request.Steps > std::numeric_limits<std::int32_t>::max())
    throw IoError("Not a resume file (step " + std::to_string(run.Done) + " of " +
                  std::to_string(request.Steps) + "): " + name);
  // No configuration file is loaded on this path, so the fields that do not come from the record
  // are set by hand.
  state.SlotCount = kSlotCount;
  state.CurrentFileName = request.Input;
  if (!ReadHex(resume.Get("record"), state.Record.Bytes.data(), state.Record.Bytes.size()))
    throw IoError("Not a resume file (record= is not a configuration): " + name);
  // Needs the record's bytes in place, so it must follow ReadHex.
  LoadSnapshot(state);
  exchange::PrepareRun(state);
  // Set after the two calls above, so that neither can overwrite the continued count.
  state.TimeCounter = static_cast<std::int32_t>(run.Done);
  std::optional<exchange::SourceFile> source;
  if (resume.Has("source"))
    source = exchange::SourceFile{resume.Get("source"), resume.Get("source_sha256")};
  // Checks the recorded output options; `args` holds none of them here.
  CheckOutputsWritable(kept, kFileOutputs);
  if (request.Output) file_io::RemoveStaleTemporaries(*request.Output);
  std::cerr << "continuing from step " << run.Done << " of " << request.Steps << " (" << name
            << ")" << std::endl;
  // As in a new run, the base must be there before the outputs start, since later checkpoints are
  // built on it.
  request.Outputs.SetResumeBase(base);
  request.Outputs.Resume(state, request.Settings,
                         exchange::RunOrigin(request.Settings, state.Dt, request.Steps,
                                             std::move(source)),
                         resume, run.Done);
}

int ExecuteRun(const ParsedArgs& args) {
  // Created before loading and alive until the return: the loop asks it before each step, and the
  // exit code is derived from it.
  const InterruptCatcher interrupt;
  PreparedRun run;
  if (args.Has("continue")) {
    PrepareContinued(args, run);
  } else {
    PrepareNew(args, run);
  }
  RunRequest& request = run.Request;
  SimulationState& state = run.State;

  const int presentAtStart = run.PresentAtStart;
  StepEngine engine(request.Threads);
  // Comes after OnStart or Resume, which the prepare functions have already called; outputs expect
  // that order.
  request.Outputs.UseEngine(engine);
  // The engine works with its own 32-bit count, while `done` is raised here only once Step has
  // returned. So `done` still counts complete steps when Step throws. Both start at the
  // checkpoint's step in a continued run.
  std::int32_t count = static_cast<std::int32_t>(run.Done);
  std::int64_t done = run.Done;
  std::optional<std::string> fault;
  std::string faultName;
  std::int64_t faultStep = 0;  // the step the fault names, 0 while none
  // Loading and preparing are left out of the measured time; the outputs' work after each step is
  // included.
  auto start = std::chrono::steady_clock::now();
  {
    // The inner block ends the bar's life before the summary and messages are printed.
    ProgressBar progress(request.Steps);
    try {
      // The conditions are tested between steps only, so a signal or a failed output lets the step
      // in progress finish.
      while (done < request.Steps && interrupt.Caught() == 0 && !request.Outputs.Failure()) {
        engine.Step(state, request.Settings, count);
        ++done;
        // Runs before the not-a-number test, so the outputs also receive the state that is about
        // to end the run.
        request.Outputs.AfterStep(state, done);
        progress.Update(done);
        if (HoldsNotANumber(state)) {
          faultName = kNotANumberFault;
          faultStep = done;
          break;
        }
      }
    } catch (const FloatingPointError& error) {
      faultName = error.what();
      // The step that threw was not counted: after 41 complete steps the fault names step 42. The
      // not-a-number case above names `done` itself, because that step did complete.
      faultStep = done + 1;
    }
    // Both kinds of fault name a step of at least 1, so 0 can stand for none.
    if (faultStep != 0) fault = "step " + std::to_string(faultStep) + ": " + faultName;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // A fault takes precedence: a signal caught during the same step is reported neither to the
  // outputs nor in the exit code.
  const int signal = fault ? 0 : interrupt.Caught();

  // Reached after a fault or a signal as well, so the outputs are completed with the steps done so
  // far. `done` includes the steps before a checkpoint, whereas `seconds` covers this process
  // only.
  request.Outputs.Commit(state, RunEnd{done, seconds, presentAtStart, fault.has_value(), signal,
                                      faultName, faultStep});
  if (request.Output) WriteConfiguration(state, *request.Output);
  const int present = PresentSlots(state);
  // The step count is limited to this process to match the measured seconds: continuing at 400 and
  // ending at 1000 prints 600 steps. Annihilations span the whole run, and each takes two slots,
  // so 100 slots at the start and 94 now make 3.
  std::cout << Summary(done - run.Done, seconds, present, (presentAtStart - present) / 2)
            << std::endl;
  // The order of these tests decides the exit code when several things went wrong: a failed output
  // first, then a fault, then a signal.
  if (const auto& failure = request.Outputs.Failure()) {
    std::cerr << "orbenza-cli: step " << done << ": " << *failure << std::endl;
    return kExitFile;
  }
  if (fault) {
    std::cerr << "orbenza-cli: " << *fault << std::endl;
    return kExitFault;
  }
  if (signal != 0) {
    std::cerr << "interrupted after step " << done << std::endl;
    return kExitSignalBase + signal;
  }
  return kExitSuccess;
}

// The run's own options, then those of each kind of output, then --threads.
std::vector<OptionDef> RunOptions() {
  // This order is also the order in which ResumeBase records the options of a run.
  std::vector<OptionDef> options{{"steps", 'n', true}};
  for (const OptionDef& setting : RunSettingOptions()) options.push_back(setting);
  options.insert(options.end(), {{"dt", 0, true},
                                 {"set", 0, true},
                                 {kIgnoreRunSettings, 0, false},
                                 {"output", 'o', true},
                                 {"continue", 0, false}});
  // A kind listed in RunOutputKinds gets its options accepted here, and with them recorded for
  // --continue, without a change to this function.
  for (const RunOutputKind& kind : RunOutputKinds())
    options.insert(options.end(), kind.Options.begin(), kind.Options.end());
  options.push_back({"threads", 'j', true});
  return options;
}

// The texts are joined without separators, which works because each kind's help ends in a line
// break.
std::string OutputsHelp() {
  std::string help;
  for (const RunOutputKind& kind : RunOutputKinds()) help += kind.Help;
  return help;
}

}  // namespace

const Command& RunCommand() {
  // Built on the first call, since the help and the options are put together from the list of
  // output kinds; later calls return the same object, so references to it stay valid.
  static const Command command{
      "run",
      "orbenza-cli run CONFIG.orbz [options]",
      "Loads a configuration as File > Open does (its Dt, AnnDistance and AnnEnabled\n"
      "are the working values, the step count starts at 0) and performs steps with\n"
      "the window's engine. Prints a summary line at the end, and a progress bar on\n"
      "standard error while that is a terminal.\n\n"
      "A step first sets each present slot's velocity u = c (u + a Dt) from the\n"
      "interaction a at the positions of the start of the step, then its position\n"
      "x = x + u Dt with the new velocity: semi-implicit Euler, of first order, so\n"
      "the energy error grows in proportion to Dt; c is 0.99 per step with --cool,\n"
      "else 1. All quantities are in the model's own units (every mass is 1, the\n"
      "time is the step count times Dt).\n\n"
      "  -n, --steps N           steps to perform (default 1000)\n"
      "  -f, --formula E|PE|PES  interaction formula (default: NAME..run's, else E)\n"
      "  -m, --mode gravon|taon  particle mode (default: NAME..run's, else gravon)\n"
      "      --omit GROUPS       PES groups switched off: a comma list of 1+6, 2, 3-5\n"
      "                          (\"\" for none)\n"
      "      --cool, --no-cool   damping on (velocities times 0.99 each step) or off\n"
      "      --integrator euler|leapfrog|yoshida4\n"
      "                          the step's scheme (default: NAME..run's, else euler:\n"
      "                          velocity first, then position with the new velocity,\n"
      "                          first order); leapfrog is second order, yoshida4\n"
      "                          fourth order with three evaluations per step\n"
      "      --ignore-run-settings\n"
      "                          the settings kept beside the file (NAME..run:\n"
      "                          formula, mode, groups, Cool) are used for each\n"
      "                          setting no option gives; not with this. Standard\n"
      "                          error names where each setting came from; a\n"
      "                          malformed NAME..run is an error (exit 2) unless\n"
      "                          every setting is given or it is ignored\n"
      "      --dt VALUE          time step instead of the file's Dt\n"
      "      --set [slots=LIST:]KEY=VALUE\n"
      "                          set parameter KEY (A, B, C, D or F) of every present\n"
      "                          slot, or of those in LIST (\"1-10\", \"3,7,20-24\");\n"
      "                          repeatable, applied in order\n"
      "  -o, --output FILE.orbz  write the final configuration (with the Dt used)\n"
      "      --continue          with CK.orbz in place of CONFIG.orbz: go on with the\n"
      "                          run that wrote the checkpoint CK.orbz, from the step\n"
      "                          its CK..resume names, with that run's options,\n"
      "                          settings and outputs (only -j may be given): each\n"
      "                          output is cut back to that step and continued, so\n"
      "                          that it ends as the uninterrupted run's, byte for\n"
      "                          byte (the summary's seconds count both runs)\n" +
          OutputsHelp() +
      "  -j, --threads N         worker threads of the engine (0: as many as useful)\n\n"
      "A floating-point fault ends the run with exit code 3 and the message\n"
      "'step S: <fault>'; the output and the trajectory then hold the state after\n"
      "the last complete step. A step after which a present slot's position or\n"
      "velocity is not-a-number ends it the same way, with the fault\n"
      "'Values became not-a-number' and that step, whose state the outputs hold.\n\n"
      "Output files are replaced atomically; a device or a FIFO (/dev/null,\n"
      "/dev/stdout on a pipe) is written in place. Every output is checked before\n"
      "the first step: a folder that is missing or may not be written exits with 2;\n"
      "two outputs naming one file, or an output other than -o and --checkpoint\n"
      "naming CONFIG.orbz, with 1. Options that take a number refuse nan and inf.\n\n"
      "SIGINT (Ctrl+C), SIGTERM or SIGHUP ends the run after the step in progress:\n"
      "the outputs are written as after a fault, 'interrupted after step N' goes to\n"
      "standard error, and the exit code is 128 + the signal number (130, 143, 129).\n"
      "A run goes on from a checkpoint (or an output) as a run of the file written.\n"
      "After kill -9 or a power cut, 'orbenza-cli run CK.orbz --continue' finishes\n"
      "the run that was writing the checkpoint CK.orbz; temporary files '.NAME.*.tmp'\n"
      "that a killed run left are removed by the next run that writes NAME. A file\n"
      "that cannot be written during the steps (a full disk) ends the run with exit\n"
      "code 2 and 'step N: <error>'; the other outputs are still written.\n",
      RunOptions(),
      ExecuteRun};
  return command;
}

}  // namespace orbenza::cli
