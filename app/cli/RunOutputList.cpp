/*
 * Passes the events of a run on to a list of outputs, in list order, and keeps one output's
 * IoError from ending the run midway. During a step or a checkpoint such an error drops that
 * output; errors at the start, on resuming or while committing go to the caller. The calls share a
 * mark for each dropped output and a count of the outputs already committed, from which Abandon
 * goes on.
 */
#include "RunOutput.h"

#include "KillPoint.h"
#include "state/Errors.h"

namespace orbenza::cli {

RunOutputList::~RunOutputList() { Abandon(); }

void RunOutputList::AddFrom(const ParsedArgs& args) {
  for (const RunOutputKind& kind : RunOutputKinds())
    if (auto output = kind.Make(args)) Add(std::move(output));
}

void RunOutputList::OnStart(const SimulationState& state, const StepSettings& settings,
                            const exchange::OutputOrigin& origin) {
  for (auto& output : outputs_) output->OnStart(state, settings, origin);
  Checkpoint(state, 0, false);
}

void RunOutputList::Resume(const SimulationState& state, const StepSettings& settings,
                           const exchange::OutputOrigin& origin, const ResumeRecord& resume,
                           std::int64_t done) {
  for (auto& output : outputs_) output->Resume(state, settings, origin, resume, done);
}

void RunOutputList::UseEngine(StepEngine& engine) {
  for (auto& output : outputs_) output->UseEngine(engine);
}

void RunOutputList::AfterStep(const SimulationState& state, std::int64_t done) {
  for (std::size_t i = 0; i < outputs_.size(); ++i) {
    if (Dropped(i)) continue;
    try {
      outputs_[i]->AfterStep(state, done);
    } catch (const IoError& error) {
      Drop(i, error);
    }
  }
  Checkpoint(state, done, false);
  KillPoint("step", done);
}

void RunOutputList::Checkpoint(const SimulationState& state, std::int64_t done, bool end) {
  bool due = false;
  for (std::size_t i = 0; i < outputs_.size(); ++i)
    due = due || (!Dropped(i) && outputs_[i]->CheckpointDue(done, end));
  if (!due) return;
  // Starts from a copy, so that what the outputs set for one checkpoint does not stay in base_ for
  // the next.
  ResumeRecord resume = base_;
  resume.Set("step", std::to_string(done));
  // The outputs flush before the first checkpoint is written, since WriteCheckpoint receives the
  // record they fill in here.
  for (std::size_t i = 0; i < outputs_.size(); ++i) {
    if (Dropped(i)) continue;
    try {
      outputs_[i]->Flush(resume);
    } catch (const IoError& error) {
      Drop(i, error);
    }
  }
  KillPoint("flushed", done);
  for (std::size_t i = 0; i < outputs_.size(); ++i) {
    if (Dropped(i) || !outputs_[i]->CheckpointDue(done, end)) continue;
    try {
      outputs_[i]->WriteCheckpoint(state, done, resume);
    } catch (const IoError& error) {
      Drop(i, error);
    }
  }
}

void RunOutputList::Commit(const SimulationState& state, const RunEnd& end) {
  if (committed_ == 0) Checkpoint(state, end.Done, true);
  while (committed_ < outputs_.size()) {
    KillPoint("commit", static_cast<std::int64_t>(committed_) + 1);
    // Counted before the call: an output whose Commit throws has cleaned up.
    const std::size_t i = committed_++;
    if (Dropped(i)) continue;
    RunOutput& output = *outputs_[i];
    try {
      output.Commit(state, end);
    } catch (...) {
      // The count has already passed this output, so the Abandon below would not reach it.
      output.Abandon();
      Abandon();
      throw;
    }
  }
}

void RunOutputList::Abandon() noexcept {
  // An output dropped earlier is abandoned again here if it was not yet counted, so its Abandon
  // must bear a second call.
  for (; committed_ < outputs_.size(); ++committed_) outputs_[committed_]->Abandon();
}

// dropped_ gets its size in Drop; before the first drop an index lies beyond its end and counts as
// not dropped.
bool RunOutputList::Dropped(std::size_t i) const { return i < dropped_.size() && dropped_[i]; }

void RunOutputList::Drop(std::size_t i, const IoError& error) {
  outputs_[i]->Abandon();
  dropped_.resize(outputs_.size());
  dropped_[i] = true;
  if (!failure_) failure_ = error.what();
}

}  // namespace orbenza::cli
