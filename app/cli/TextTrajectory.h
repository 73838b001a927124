#pragma once
// The common part of the run's trajectory files: text for the state as loaded
// (step 0), every `every` steps and the last complete step, buffered and
// written through a replacement file that takes the target's place on Commit.
// A format is its header and a function that writes one record.

#include <optional>
#include <string>

#include "RunOutput.h"
#include "ResumedFile.h"
#include "state/FileIo.h"

namespace orbenza::cli {

// Appends the record of `state` after `step` steps, run with `settings`, to
// `text`; `originKeys` are the run's keys (exchange::OriginKeys).
using TrajectoryRecord = void (*)(std::string& text, const SimulationState& state,
                                  std::int64_t step, const StepSettings& settings,
                                  const std::string& originKeys);
// The text before the first record.
using TrajectoryHeader = std::string (*)(const exchange::OutputOrigin& origin);

class TextTrajectory final : public RunOutput {
 public:
  TextTrajectory(std::string target, std::int64_t every, TrajectoryHeader header,
                 TrajectoryRecord record)
      : target_(std::move(target)), every_(every), header_(header), record_(record) {}

  void OnStart(const SimulationState& state, const StepSettings& settings,
               const exchange::OutputOrigin& origin) override;
  void Resume(const SimulationState& state, const StepSettings& settings,
              const exchange::OutputOrigin& origin, const ResumeRecord& resume,
              std::int64_t done) override;
  void Flush(ResumeRecord& resume) override;
  void AfterStep(const SimulationState& state, std::int64_t done) override;
  void Commit(const SimulationState& state, const RunEnd& end) override;
  void Abandon() noexcept override;

 private:
  static constexpr std::size_t kBufferSize = 1 << 16;
  void Add(const SimulationState& state, std::int64_t step);

  std::string target_;
  std::int64_t every_;
  TrajectoryHeader header_;
  TrajectoryRecord record_;
  StepSettings settings_;   // as given to OnStart
  std::string originKeys_;  // of the origin given to OnStart
  std::int64_t last_ = 0;   // the step of the last record
  std::optional<file_io::ReplacementFile> file_;
  std::string text_;
  std::uint64_t written_ = 0;  // bytes handed to file_
};

}  // namespace orbenza::cli
