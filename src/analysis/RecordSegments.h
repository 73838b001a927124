#pragma once
// The energy ledger of a per-step record in segments. A record starts a
// segment at its first step; a change of the law's settings (formula, mode,
// groups) between two steps starts another, with its own E0: the total energy
// of its first step under the new settings. Relative errors are taken against
// the segment's E0, so a settings change never reads as an energy error. The
// record can be cut back to an earlier step (an undone run), each segment and
// annihilation booking after it forgotten.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "analysis/EnergyError.h"

namespace orbenza::analysis {

struct RecordSegment {
  std::int64_t FirstStep = 0;
  FormulaSettings Settings;
  Outcome<Extended> E0;  // the total energy at FirstStep
};

class SegmentedLedger {
 public:
  // Books the state after `step` (steps increase), diagnosed as `values`, and
  // gives its relative energy error against its segment's E0.
  Outcome<Extended> Book(std::int64_t step, const SimulationState& state,
                         const FormulaSettings& settings, const Outcome<Extended>& total);
  void Clear();
  // Forgets every step after `step`; false when no booked step is left.
  bool CutAfter(std::int64_t step);

  // In step order; the first starts the record.
  const std::vector<RecordSegment>& Segments() const { return segments_; }
  // The Dt of a step, from the changes of Dt booked (0 before the first).
  Extended DtAt(std::int64_t step) const;

 private:
  struct Checkpoint {
    std::int64_t Step = 0;  // the ledger as it stood after booking this step
    EnergyLedger Ledger;
    SlotArray<std::uint8_t> Present{};  // the slots present then, until the next
  };
  std::vector<RecordSegment> segments_;
  std::vector<Checkpoint> checkpoints_;
  std::vector<std::pair<std::int64_t, Extended>> dts_;  // (first step, Dt)
};

}  // namespace orbenza::analysis
