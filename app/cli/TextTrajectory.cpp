#include "TextTrajectory.h"

namespace orbenza::cli {

void TextTrajectory::OnStart(const SimulationState& state, const StepSettings& settings,
                             const exchange::OutputOrigin& origin) {
  settings_ = settings;
  originKeys_ = exchange::OriginKeys(origin);
  file_.emplace(target_);
  text_ = header_(origin);
  Add(state, 0);
}

void TextTrajectory::AfterStep(const SimulationState& state, std::int64_t done) {
  if (done % every_ == 0) Add(state, done);
}

void TextTrajectory::Commit(const SimulationState& state, const RunEnd& end) {
  if (end.Done != last_) Add(state, end.Done);
  file_->Append(text_);
  file_->Commit();
  file_.reset();
}

void TextTrajectory::Abandon() noexcept {
  file_.reset();
  text_.clear();
}

void TextTrajectory::Add(const SimulationState& state, std::int64_t step) {
  record_(text_, state, step, settings_, originKeys_);
  last_ = step;
  if (text_.size() > kBufferSize) {
    file_->Append(text_);
    text_.clear();
  }
}

}  // namespace orbenza::cli
