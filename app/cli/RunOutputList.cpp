#include "RunOutput.h"

namespace orbenza::cli {

RunOutputList::~RunOutputList() { Abandon(); }

void RunOutputList::AddFrom(const ParsedArgs& args) {
  for (const RunOutputKind& kind : RunOutputKinds())
    if (auto output = kind.Make(args)) Add(std::move(output));
}

void RunOutputList::OnStart(const SimulationState& state, const StepSettings& settings,
                            const exchange::OutputOrigin& origin) {
  for (auto& output : outputs_) output->OnStart(state, settings, origin);
}

void RunOutputList::AfterStep(const SimulationState& state, std::int64_t done) {
  for (auto& output : outputs_) output->AfterStep(state, done);
}

void RunOutputList::Commit(const SimulationState& state, const RunEnd& end) {
  while (committed_ < outputs_.size()) {
    // Counted before the call: an output whose Commit throws has cleaned up.
    RunOutput& output = *outputs_[committed_++];
    try {
      output.Commit(state, end);
    } catch (...) {
      output.Abandon();
      Abandon();
      throw;
    }
  }
}

void RunOutputList::Abandon() noexcept {
  for (; committed_ < outputs_.size(); ++committed_) outputs_[committed_]->Abandon();
}

}  // namespace orbenza::cli
