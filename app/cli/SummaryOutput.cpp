/*
 * Gathers figures over a run's steps and writes them as one JSON file when the run is committed.
 * OnStart begins a new summary and Resume rebuilds one from a checkpoint's record; one of them
 * must come first, as the later calls use summary_ without testing it. AfterStep feeds in the
 * states, Flush stores the running figures in the record that Resume reads, and Commit adds the
 * end of the run and replaces the target. The time is kept in two parts, the seconds before the
 * checkpoint and those since.
 */
#include "SummaryOutput.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "exchange/RunSummary.h"
#include "state/Errors.h"
#include "state/FileIo.h"

namespace orbenza::cli {

namespace {

// The running maxima and minima go into each checkpoint's resume record, so
// that a continued run ends with the same numbers; `seconds` then counts the
// time of both runs' steps.
class SummaryOutput : public RunOutput {
 public:
  explicit SummaryOutput(std::string target) : target_(std::move(target)) {}

  void OnStart(const SimulationState& state, const StepSettings& settings,
               const exchange::OutputOrigin& origin) override {
    // Done before the first step, so that a target that cannot be replaced is found now and not
    // after a long run.
    file_io::CheckReplaceable(target_);
    file_io::RemoveStaleTemporaries(target_);
    summary_.emplace(state, settings.Formula);
    origin_ = origin;
    start_ = std::chrono::steady_clock::now();
  }

  void Resume(const SimulationState& state, const StepSettings& settings,
              const exchange::OutputOrigin& origin, const ResumeRecord& resume,
              std::int64_t) override {
    file_io::CheckReplaceable(target_);
    file_io::RemoveStaleTemporaries(target_);
    exchange::RunSummaryMemo memo;
    memo.PresentAtStart = std::stoi(resume.Get("summary.present_at_start"));
    // The pointers lead into memo, so these assignments fill it in before the summary is rebuilt
    // from it.
    for (auto& [key, field] : MemoFields(memo)) *field = resume.Get("summary." + key);
    try {
      summary_.emplace(memo, state, settings.Formula);
    } catch (const std::invalid_argument& error) {
      throw IoError(std::string(error.what()) + " in the resume point of " + target_);
    }
    origin_ = origin;
    earlier_ = std::stod(resume.Get("summary.seconds"));
    start_ = std::chrono::steady_clock::now();
  }

  // The summary takes each state's quantities from the next step.
  void UseEngine(StepEngine& engine) override { summary_->UseEngine(engine); }

  void Flush(ResumeRecord& resume) override {
    // The last state's quantities still wait for the next step, so they are settled before the
    // memo is taken. last_ is null at a checkpoint right after OnStart, when no step has been
    // made.
    if (last_ != nullptr) summary_->Settle(*last_);
    exchange::RunSummaryMemo memo = summary_->Memo();
    resume.Set("summary.present_at_start", std::to_string(memo.PresentAtStart));
    for (auto& [key, field] : MemoFields(memo)) resume.Set("summary." + key, *field);
    char seconds[64];
    // 17 significant digits bring back the same double on reading. If the checkpoint continued
    // from holds 40 seconds and this run has taken 25, 65 is stored.
    std::snprintf(seconds, sizeof seconds, "%.17g",
                  earlier_ + std::chrono::duration<double>(std::chrono::steady_clock::now() -
                                                           start_).count());
    resume.Set("summary.seconds", seconds);
  }

  void AfterStep(const SimulationState& state, std::int64_t) override {
    summary_->AfterStep(state);
    last_ = &state;  // the run's state, which a checkpoint right after records
  }

  void Commit(const SimulationState& state, const RunEnd& end) override {
    const exchange::SummaryRow row = summary_->Finish(state, end.Faulted ? end.Fault : std::string(),
                                            end.FaultStep, earlier_ + end.Seconds);
    file_io::ReplaceFile(target_, exchange::SummaryJson(row, origin_));
  }

 private:
  // One table of keys serves both Flush and Resume, so that a value is read back under the name it
  // was written with; a changed key is not found in records written before. The pointers are valid
  // only while memo lives.
  static std::vector<std::pair<std::string, std::string*>> MemoFields(
      exchange::RunSummaryMemo& memo) {
    return {{"e0", &memo.Initial},          {"e0.fault", &memo.InitialFault},
            {"carried", &memo.Carried},     {"carried.fault", &memo.CarriedFault},
            {"max_error", &memo.MaxError},  {"max_error.fault", &memo.ErrorFault},
            {"min_distance", &memo.MinDistance}, {"min_distance.fault", &memo.DistanceFault}};
  }

  std::string target_;
  const SimulationState* last_ = nullptr;  // of the last AfterStep
  std::optional<exchange::RunSummary> summary_;
  std::optional<exchange::OutputOrigin> origin_;
  std::chrono::steady_clock::time_point start_;
  double earlier_ = 0;  // seconds of the steps before the checkpoint continued from
};

// Without --summary the null result makes RunOutputList::AddFrom add nothing.
std::unique_ptr<RunOutput> MakeSummary(const ParsedArgs& args) {
  auto target = args.Value("summary");
  if (!target) return nullptr;
  return std::make_unique<SummaryOutput>(*target);
}

}  // namespace

const RunOutputKind& SummaryOutputKind() {
  static const RunOutputKind kind{
      {{"summary", 0, true}},
      "      --summary FILE.json\n"
      "                          write final_kinetic, final_total, max_relative_error,\n"
      "                          min_distance (smallest pair distance seen), present,\n"
      "                          annihilations, fault, fault_step, seconds and sha256\n"
      "                          (of the final configuration file), then orbenza (the\n"
      "                          version), formula, mode, omit, cool, dt, steps,\n"
      "                          source and source_sha256 (of the file run) as a JSON\n"
      "                          object; extended values as exact text\n",
      MakeSummary};
  return kind;
}

}  // namespace orbenza::cli
