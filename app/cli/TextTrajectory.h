#pragma once
// The common part of the run's trajectory files: text for the state as loaded
// (step 0) and every `every` steps, buffered and written through a replacement
// file that takes the target's place on Commit.

#include <optional>
#include <string>

#include "RunOutput.h"
#include "state/FileIo.h"

namespace orbenza::cli {

class TextTrajectory : public RunOutput {
 public:
  TextTrajectory(std::string target, std::int64_t every)
      : target_(std::move(target)), every_(every) {}

  void OnStart(const SimulationState& state, const StepSettings& settings) override;
  void AfterStep(const SimulationState& state, std::int64_t done) override;
  void Commit(const SimulationState& state, const RunEnd& end) override;
  void Abandon() noexcept override;

 protected:
  // The text before the first record.
  virtual std::string Header() const = 0;
  // Appends the record of `state` after `step` steps to `text`.
  virtual void AppendRecord(std::string& text, const SimulationState& state,
                            std::int64_t step) const = 0;
  // The run's step controls, as given to OnStart.
  const StepSettings& Settings() const { return settings_; }

 private:
  static constexpr std::size_t kBufferSize = 1 << 16;
  void Add(const SimulationState& state, std::int64_t step);

  std::string target_;
  std::int64_t every_;
  StepSettings settings_;
  std::optional<file_io::ReplacementFile> file_;
  std::string text_;
};

}  // namespace orbenza::cli
