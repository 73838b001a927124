#include "TrajectoryOutput.h"

#include <limits>
#include <optional>

#include "ExactNumber.h"
#include "state/FileIo.h"

namespace orbenza::cli {

namespace {

// The header, then step,slot,x,y,z,ux,uy,uz for every present slot at step 0
// and every `every` steps; buffered and written through a temporary file that
// replaces the target on Commit.
class TrajectoryOutput : public RunOutput {
 public:
  TrajectoryOutput(std::string target, std::int64_t every)
      : target_(std::move(target)), every_(every) {}

  void OnStart(const SimulationState& state, const StepSettings&) override {
    file_.emplace(target_);
    rows_ = "step,slot,x,y,z,ux,uy,uz\n";
    Add(state, 0);
  }

  void AfterStep(const SimulationState& state, std::int64_t done) override {
    if (done % every_ == 0) Add(state, done);
  }

  void Commit(const SimulationState&, const RunEnd&) override {
    file_->Append(rows_);
    file_->Commit();
    file_.reset();
  }

  void Abandon() noexcept override {
    file_.reset();
    rows_.clear();
  }

 private:
  static constexpr std::size_t kBufferSize = 1 << 16;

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
      file_->Append(rows_);
      rows_.clear();
    }
  }

  std::string target_;
  std::int64_t every_;
  std::optional<file_io::ReplacementFile> file_;
  std::string rows_;
};

std::unique_ptr<RunOutput> MakeTrajectory(const ParsedArgs& args) {
  auto target = args.Value("trajectory");
  std::int64_t every = 1;
  if (auto v = args.Value("every")) {
    if (!target) throw UsageError("--every needs --trajectory");
    every = ParseCount(*v, 1, std::numeric_limits<std::int32_t>::max(), "--every");
  }
  if (!target) return nullptr;
  return std::make_unique<TrajectoryOutput>(*target, every);
}

}  // namespace

const RunOutputKind& TrajectoryOutputKind() {
  static const RunOutputKind kind{
      {{"trajectory", 0, true}, {"every", 0, true}},
      "      --trajectory FILE.csv\n"
      "                          write step,slot,x,y,z,ux,uy,uz for every present slot\n"
      "                          at step 0 and every K steps; exact numbers with '.'\n"
      "      --every K           trajectory interval in steps (default 1)\n",
      MakeTrajectory};
  return kind;
}

}  // namespace orbenza::cli
