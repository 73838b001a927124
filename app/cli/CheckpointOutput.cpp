#include "CheckpointOutput.h"

#include <limits>

#include "KillPoint.h"
#include "state/ConfigFile.h"
#include "state/FileIo.h"

namespace orbenza::cli {

namespace {

constexpr std::int64_t kDefaultEvery = 1000;

// Each write replaces the file atomically: at any moment it holds a whole
// configuration, the last one written. It is the file -o would write after
// that many steps (with the Dt used), so a run from it goes on bit for bit.
// After each write the resume point CK..resume is replaced too, with the
// records of every output and the configuration's bytes: a process killed
// between the two writes leaves a resume point that still holds the step it
// names.
class CheckpointOutput : public RunOutput {
 public:
  CheckpointOutput(std::string target, std::int64_t every)
      : target_(std::move(target)), every_(every) {}

  void OnStart(const SimulationState&, const StepSettings&,
               const exchange::OutputOrigin&) override {
    file_io::CheckReplaceable(target_);
    file_io::CheckReplaceable(ResumeFileName(target_));
    file_io::RemoveStaleTemporaries(target_);
    file_io::RemoveStaleTemporaries(ResumeFileName(target_));
  }

  void Resume(const SimulationState& state, const StepSettings& settings,
              const exchange::OutputOrigin& origin, const ResumeRecord&,
              std::int64_t done) override {
    OnStart(state, settings, origin);
    written_ = done;
  }

  bool CheckpointDue(std::int64_t done, bool end) const override {
    return done != written_ && (end || done % every_ == 0);
  }

  void WriteCheckpoint(const SimulationState& state, std::int64_t done,
                       const ResumeRecord& resume) override {
    copy_ = state;  // writing fills the copy's record; the run's state stays as it is
    WriteConfiguration(copy_, target_);
    KillPoint("written", done);
    ResumeRecord point = resume;
    point.Set("record", HexText(copy_.Record.Bytes.data(), copy_.Record.Bytes.size()));
    file_io::ReplaceFile(ResumeFileName(target_), point.Text());
    written_ = done;
  }

  void Commit(const SimulationState&, const RunEnd&) override {}

 private:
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
      "                          write the configuration at step 0, every K steps and\n"
      "                          at the end, each time replacing the file atomically,\n"
      "                          and beside it CK..resume, where --continue goes on\n"
      "      --checkpoint-every K\n"
      "                          checkpoint interval in steps (default 1000)\n",
      MakeCheckpoint};
  return kind;
}

}  // namespace orbenza::cli
