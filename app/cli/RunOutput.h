#pragma once
// A file that `orbenza-cli run` writes as it goes (a trajectory, diagnostics,
// frames, a checkpoint, a summary...). The run owns its outputs in a
// RunOutputList and calls each in turn: OnStart with the state as loaded,
// AfterStep after every complete step, then either Commit once the run has
// ended (all steps done, a floating-point fault, or a signal) or Abandon when
// it fails. An output never changes the state.
//
// A new kind of output is a new file: a RunOutput subclass and a RunOutputKind
// (its options, its lines of `run --help`, its factory), listed once in
// RunOutputKinds.cpp.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Options.h"
#include "ResumeFile.h"
#include "dynamics/StepEngine.h"
#include "dynamics/StepSettings.h"
#include "exchange/OutputHeader.h"
#include "state/Errors.h"
#include "state/SimulationState.h"

namespace orbenza::cli {

// How the run ended, as its outputs are committed.
struct RunEnd {
  std::int64_t Done = 0;    // complete steps of this run
  double Seconds = 0;       // wall-clock time of the steps
  int PresentAtStart = 0;   // present slots as loaded
  bool Faulted = false;     // a floating-point fault ended the run early
  int Signal = 0;           // the signal that ended the run early, or 0
  std::string Fault{};      // the fault's message when Faulted ("Floating point overflow", ...)
  // The step the fault names when Faulted: Done + 1 for a floating-point fault
  // (that step was not committed), Done for values that became not-a-number.
  std::int64_t FaultStep = 0;
};

class RunOutput {
 public:
  virtual ~RunOutput() = default;

  // Before the first step, with the state as loaded (step 0), the run's
  // settings and what the files it writes name as their origin (the first
  // line of a CSV file). Throws IoError for a file that cannot be written, so
  // that the run fails before it starts.
  virtual void OnStart(const SimulationState& state, const StepSettings& settings,
                       const exchange::OutputOrigin& origin) {
    (void)state;
    (void)settings;
    (void)origin;
  }
  // Before the first step, after OnStart: the engine that steps the run, for an
  // output that takes values of the steps themselves (the potential energy).
  virtual void UseEngine(StepEngine& engine) { (void)engine; }
  // In place of OnStart for a run that goes on from a checkpoint: `state` is
  // the state after step `done`, `resume` what Flush recorded there (and the
  // run's own keys). The file is cut back to what it held at that step (read
  // from the file the interrupted run was writing, or from the target once it
  // was put in place) and goes on from there. Throws IoError when that text
  // is gone or shorter than recorded.
  virtual void Resume(const SimulationState& state, const StepSettings& settings,
                      const exchange::OutputOrigin& origin, const ResumeRecord& resume,
                      std::int64_t done) {
    (void)resume;
    (void)done;
    OnStart(state, settings, origin);
  }
  // At a checkpoint: writes what is buffered so far and records under the
  // output's own keys what Resume needs to go on from this step.
  virtual void Flush(ResumeRecord& resume) { (void)resume; }
  // Whether the output writes a checkpoint after step `done` (at the end of
  // the run when `end`), and the write itself, with the record of every output.
  virtual bool CheckpointDue(std::int64_t done, bool end) const {
    (void)done;
    (void)end;
    return false;
  }
  virtual void WriteCheckpoint(const SimulationState& state, std::int64_t done,
                               const ResumeRecord& resume) {
    (void)state;
    (void)done;
    (void)resume;
  }
  // After each complete step; `done` is the number of complete steps of the
  // run (counting those before its checkpoint when it was continued).
  virtual void AfterStep(const SimulationState& state, std::int64_t done) {
    (void)state;
    (void)done;
  }
  // The run has ended with `state` as after its last complete step: completes
  // the file and puts it in place. Throws IoError.
  virtual void Commit(const SimulationState& state, const RunEnd& end) = 0;
  // The run failed: drops whatever was written, so the file that was there (if
  // any) stays as it was. Also what destruction before Commit does.
  virtual void Abandon() noexcept {}
};

// One kind of output: the options that ask for it and its factory.
struct RunOutputKind {
  std::vector<OptionDef> Options;
  std::string Help;  // its lines of `run --help`, each ending in '\n'
  // The output asked for by `args`, or nullptr when its options are absent.
  // Throws UsageError for options that do not fit.
  std::unique_ptr<RunOutput> (*Make)(const ParsedArgs& args);
};

// Every kind of output, in the order of their help and of their calls.
const std::vector<RunOutputKind>& RunOutputKinds();

// The outputs of one run, called in the order they were added. An output not
// committed when the list is destroyed is abandoned.
class RunOutputList {
 public:
  RunOutputList() = default;
  ~RunOutputList();
  RunOutputList(const RunOutputList&) = delete;
  RunOutputList& operator=(const RunOutputList&) = delete;

  // Adds the outputs `args` asks for, kind by kind.
  void AddFrom(const ParsedArgs& args);
  void Add(std::unique_ptr<RunOutput> output) { outputs_.push_back(std::move(output)); }
  bool Empty() const { return outputs_.empty(); }

  // The run's own keys of every checkpoint's resume record (the settings,
  // the steps asked for, the options...): set before OnStart.
  void SetResumeBase(ResumeRecord base) { base_ = std::move(base); }

  // OnStart of every output, then the checkpoint of step 0, if one is asked for.
  void OnStart(const SimulationState& state, const StepSettings& settings,
               const exchange::OutputOrigin& origin);
  void UseEngine(StepEngine& engine);
  void Resume(const SimulationState& state, const StepSettings& settings,
              const exchange::OutputOrigin& origin, const ResumeRecord& resume,
              std::int64_t done);
  // AfterStep of every output, then a checkpoint when one is due: every
  // output flushes, then the checkpoint is written with their records.
  void AfterStep(const SimulationState& state, std::int64_t done);
  // The last checkpoint (of the last complete step), then commits every
  // output in order; when one fails, the outputs after it are abandoned and
  // the error goes on to the caller.
  void Commit(const SimulationState& state, const RunEnd& end);
  void Abandon() noexcept;

  // The first write failure of an output during the steps or at a
  // checkpoint ("Disk full: t.csv"). That output is abandoned and left out
  // from then on; the others go on and are committed.
  const std::optional<std::string>& Failure() const { return failure_; }

 private:
  void Checkpoint(const SimulationState& state, std::int64_t done, bool end);
  bool Dropped(std::size_t i) const;
  void Drop(std::size_t i, const IoError& error);

  std::vector<std::unique_ptr<RunOutput>> outputs_;
  std::size_t committed_ = 0;  // outputs_[0, committed_) are done with
  ResumeRecord base_;
  std::vector<bool> dropped_;  // by index of outputs_, once one is dropped
  std::optional<std::string> failure_;
};

}  // namespace orbenza::cli
