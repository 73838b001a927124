#pragma once
// What a diagnosis beside a run needs: the part of a state that Diagnose and
// the energy ledger read, packed on the run's thread into few cache lines and
// unpacked by the thread that diagnoses it, and how many threads can diagnose
// beside a step engine.

#include <array>
#include <cstdint>

#include "dynamics/StepEngine.h"
#include "state/SimulationState.h"
#include "state/SlotArray.h"

namespace orbenza::analysis {

// The slot count, Dt and the presence of a state, and the stored values of
// some of its slots, one slot after another. A copy into a place that another
// thread has read since waits for each cache line it writes, so the run's
// thread writes this rather than the table's arrays: for four slots, 14 lines
// against about 25.
struct PackedState {
  int SlotCount = 0;
  Extended Dt = 0;
  SlotArray<std::uint8_t> Present{};
  int Count = 0;                                // slots packed
  std::array<std::uint8_t, kSlotCount> Slot{};  // their numbers, ascending
  // Per packed slot, its values in the order of kStoredSlotValues (A..F,
  // X..Z, Ux..Uz).
  std::array<Extended, kStoredSlotValues.size() * kSlotCount> Values{};
};

// Packs into `to` the slot count, Dt and the presence of `from`, and the
// values of the slots present in `from` or in `before` (the presence of the
// state packed last: slots an annihilation has just removed, whose energy the
// ledger books).
void Pack(const SimulationState& from, const SlotArray<std::uint8_t>& before, PackedState& to);

// Writes into `to` what `from` holds; every other value of `to` is left as it
// was.
void Unpack(const PackedState& from, SimulationState& to);

// Whether a step engine's start values are of the packed state under
// `formula`: the same slots present (of those in use), with bit for bit the
// same values.
bool IsStartOf(const StepEngine::StartState& start, const PackedState& packed,
               const FormulaSettings& formula);

// Threads that diagnose beside a step engine of `engineThreads` threads: the
// processors this process may use that are left over, at least 1, at most 2.
// Two keep up with the engine at every size (a step diagnosed on its own, on
// 60 slots under PES, costs about as much as a step on one thread; one whose
// values come from the next step only has them written out); more only take
// the engine's threads off their cores and slow the run.
int DiagnosticsWorkers(int engineThreads);

}  // namespace orbenza::analysis
