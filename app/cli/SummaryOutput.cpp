#include "SummaryOutput.h"

#include <optional>

#include "exchange/RunSummary.h"
#include "state/FileIo.h"

namespace orbenza::cli {

namespace {

class SummaryOutput : public RunOutput {
 public:
  explicit SummaryOutput(std::string target) : target_(std::move(target)) {}

  void OnStart(const SimulationState& state, const StepSettings& settings,
               const exchange::OutputOrigin& origin) override {
    file_io::CheckReplaceable(target_);
    summary_.emplace(state, settings.Formula);
    origin_ = origin;
  }

  void AfterStep(const SimulationState& state, std::int64_t) override { summary_->AfterStep(state); }

  void Commit(const SimulationState& state, const RunEnd& end) override {
    const exchange::SummaryRow row = summary_->Finish(state, end.Faulted ? end.Fault : std::string(),
                                            end.FaultStep, end.Seconds);
    file_io::ReplaceFile(target_, exchange::SummaryJson(row, origin_));
  }

 private:
  std::string target_;
  std::optional<exchange::RunSummary> summary_;
  std::optional<exchange::OutputOrigin> origin_;
};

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
