/*
 * Buffers the records of a run in memory and passes them on to a replacement file, which Commit
 * puts in the target's place. OnStart or Resume opens that file, so one of them must run before
 * steps are recorded, flushed or committed. last_ and written_ track how far the output has come,
 * and Flush stores both in the resume record.
 */
#include "TextTrajectory.h"

namespace orbenza::cli {

void TextTrajectory::OnStart(const SimulationState& state, const StepSettings& settings,
                             const exchange::OutputOrigin& origin) {
  settings_ = settings;
  originKeys_ = exchange::OriginKeys(origin);
  file_io::RemoveStaleTemporaries(target_);
  file_.emplace(target_);
  text_ = header_(origin);
  Add(state, 0);
}

void TextTrajectory::Resume(const SimulationState&, const StepSettings& settings,
                            const exchange::OutputOrigin& origin, const ResumeRecord& resume,
                            std::int64_t) {
  settings_ = settings;
  originKeys_ = exchange::OriginKeys(origin);
  const std::string kept = ResumedText(resume, "trajectory", target_);
  last_ = std::stoll(resume.Get("trajectory.last"));
  file_io::RemoveStaleTemporaries(target_);
  file_.emplace(target_);
  file_->Append(kept);
  // Counting goes on from the kept bytes, so the next Flush records the whole length.
  written_ = kept.size();
}

void TextTrajectory::Flush(ResumeRecord& resume) {
  file_->Append(text_);
  written_ += text_.size();
  text_.clear();
  RecordFile(resume, "trajectory", *file_, written_);
  resume.Set("trajectory.last", std::to_string(last_));
}

void TextTrajectory::AfterStep(const SimulationState& state, std::int64_t done) {
  if (done % every_ == 0) Add(state, done);
}

void TextTrajectory::Commit(const SimulationState& state, const RunEnd& end) {
  // With every_ 10 and 25 steps, the records are 0, 10, 20 and this one for 25; after 20 steps
  // last_ is already 20, and no second record is added.
  if (end.Done != last_) Add(state, end.Done);
  file_->Append(text_);
  written_ += text_.size();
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
    written_ += text_.size();
    text_.clear();
  }
}

}  // namespace orbenza::cli
