/*
 * Keeps three step-ordered lists, of segments, ledger checkpoints and Dt values, each extended
 * only on a change. Book measures the error with the newest ledger. CutAfter trims all three
 * tails, so booking resumes from the last checkpoint left.
 */
#include "analysis/RecordSegments.h"

#include <algorithm>

namespace orbenza::analysis {

Outcome<Extended> SegmentedLedger::Book(std::int64_t step, const SimulationState& state,
                                        const FormulaSettings& settings,
                                        const Outcome<Extended>& total) {
  // Settings are tested first: slots removed in the same step are then already missing from the
  // new E0 and need no booking.
  if (segments_.empty() || !(segments_.back().Settings == settings)) {
    checkpoints_.push_back({step, EnergyLedger(state, settings), state.Table.Present});
    segments_.push_back({step, settings, checkpoints_.back().Ledger.Initial()});
  } else if (state.Table.Present != checkpoints_.back().Present) {
    // An annihilation: the ledger books what the removed slots carried away.
    EnergyLedger ledger = checkpoints_.back().Ledger;
    // Works on a copy, so the earlier checkpoint stays intact for CutAfter to return to.
    ledger.AfterStep(state, settings);
    checkpoints_.push_back({step, std::move(ledger), state.Table.Present});
  }
  if (dts_.empty() || dts_.back().second != state.Dt) dts_.emplace_back(step, state.Dt);
  return checkpoints_.back().Ledger.RelativeError(total);
}

void SegmentedLedger::Clear() {
  segments_.clear();
  checkpoints_.clear();
  dts_.clear();
}

bool SegmentedLedger::CutAfter(std::int64_t step) {
  const auto after = [step](const auto& entry) { return entry.FirstStep > step; };
  segments_.erase(std::find_if(segments_.begin(), segments_.end(), after), segments_.end());
  checkpoints_.erase(std::find_if(checkpoints_.begin(), checkpoints_.end(),
                                  [step](const Checkpoint& c) { return c.Step > step; }),
                     checkpoints_.end());
  dts_.erase(std::find_if(dts_.begin(), dts_.end(),
                          [step](const auto& change) { return change.first > step; }),
             dts_.end());
  if (segments_.empty() || checkpoints_.empty()) {
    Clear();
    return false;
  }
  return true;
}

Extended SegmentedLedger::DtAt(std::int64_t step) const {
  Extended dt = 0;
  // The last entry not after `step` wins: with (0, 0.1) and (50, 0.2), step 49 gives 0.1 and step
  // 50 gives 0.2.
  for (const auto& [first, value] : dts_) {
    if (first > step) break;
    dt = value;
  }
  return dt;
}

}  // namespace orbenza::analysis
