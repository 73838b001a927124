#include "CheckpointOutput.h"

#include <limits>

#include "state/ConfigFile.h"
#include "state/FileIo.h"

namespace orbenza::cli {

namespace {

constexpr std::int64_t kDefaultEvery = 1000;

// Each write replaces the file atomically: at any moment it holds a whole
// configuration, the last one written. It is the file -o would write after
// that many steps (with the Dt used), so a run from it goes on bit for bit.
class CheckpointOutput : public RunOutput {
 public:
  CheckpointOutput(std::string target, std::int64_t every)
      : target_(std::move(target)), every_(every) {}

  void OnStart(const SimulationState&, const StepSettings&,
               const exchange::OutputOrigin&) override {
    file_io::CheckReplaceable(target_);
  }

  void AfterStep(const SimulationState& state, std::int64_t done) override {
    if (done % every_ == 0) Write(state, done);
  }

  void Commit(const SimulationState& state, const RunEnd& end) override {
    if (end.Done != written_) Write(state, end.Done);
  }

 private:
  void Write(const SimulationState& state, std::int64_t done) {
    copy_ = state;  // writing fills the copy's record; the run's state stays as it is
    WriteConfiguration(copy_, target_);
    written_ = done;
  }

  std::string target_;
  std::int64_t every_;
  std::int64_t written_ = -1;  // the step of the last write
  SimulationState copy_;
};

std::unique_ptr<RunOutput> MakeCheckpoint(const ParsedArgs& args) {
  auto target = args.Value("checkpoint");
  std::int64_t every = kDefaultEvery;
  if (auto v = args.Value("checkpoint-every")) {
    if (!target) throw UsageError("--checkpoint-every needs --checkpoint");
    every = ParseCount(*v, 1, std::numeric_limits<std::int32_t>::max(), "--checkpoint-every");
  }
  if (!target) return nullptr;
  return std::make_unique<CheckpointOutput>(*target, every);
}

}  // namespace

const RunOutputKind& CheckpointOutputKind() {
  static const RunOutputKind kind{
      {{"checkpoint", 0, true}, {"checkpoint-every", 0, true}},
      "      --checkpoint FILE.orbz\n"
      "                          write the configuration every K steps and at the end,\n"
      "                          each time replacing the file atomically\n"
      "      --checkpoint-every K\n"
      "                          checkpoint interval in steps (default 1000)\n",
      MakeCheckpoint};
  return kind;
}

}  // namespace orbenza::cli
