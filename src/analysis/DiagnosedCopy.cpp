/*
 * Moves the part of a state that a diagnosis reads through a compact form, and tells whether a
 * step engine's start values belong to such a packed state. Pack and Unpack walk kStoredSlotValues
 * in the same order, and IsStartOf relies on that order too, so the three must change together.
 */
#include "analysis/DiagnosedCopy.h"

#include <algorithm>

#include "dynamics/ThreadChoice.h"

namespace orbenza::analysis {

void Pack(const SimulationState& from, const SlotArray<std::uint8_t>& before, PackedState& to) {
  to.SlotCount = from.SlotCount;
  to.Dt = from.Dt;
  const ParticleTable& f = from.Table;
  to.Present = f.Present;
  int count = 0;
  Extended* values = to.Values.data();
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    if (f.Present[slot] == 0 && before[slot] == 0) continue;
    to.Slot[static_cast<std::size_t>(count++)] = static_cast<std::uint8_t>(slot);
    for (SlotArray<Extended> ParticleTable::*array : kStoredSlotValues) *values++ = (f.*array)[slot];
  }
  to.Count = count;
}

void Unpack(const PackedState& from, SimulationState& to) {
  to.SlotCount = from.SlotCount;
  to.Dt = from.Dt;
  ParticleTable& t = to.Table;
  t.Present = from.Present;
  const Extended* values = from.Values.data();
  for (int k = 0; k < from.Count; ++k) {
    const int slot = from.Slot[static_cast<std::size_t>(k)];
    for (SlotArray<Extended> ParticleTable::*array : kStoredSlotValues) (t.*array)[slot] = *values++;
  }
}

bool IsStartOf(const StepEngine::StartState& start, const PackedState& packed,
               const FormulaSettings& formula) {
  if (!(start.Formula == formula)) return false;
  const int used = std::clamp(packed.SlotCount, 0, kSlotCount);
  constexpr std::size_t kFields = kStoredSlotValues.size();
  int n = 0;
  const Extended* values = packed.Values.data();
  // The values advance in the loop header so that a skipped slot's values are passed over as well.
  for (int k = 0; k < packed.Count; ++k, values += kFields) {
    const int slot = packed.Slot[static_cast<std::size_t>(k)];
    if (packed.Present[slot] == 0 || slot > used) continue;
    if (n >= start.Count || start.Slots[n] != slot) return false;
    for (std::size_t f = 0; f < kFields; ++f)
      if (!StepEngine::StartState::SameBits(values[f], start.Values[slot][f])) return false;
    ++n;
  }
  // Fails when the engine holds further slots that the packed state lacks.
  return n == start.Count;
}

int DiagnosticsWorkers(int engineThreads) {
  // With 8 hardware threads, an engine of 4 leaves 3, cut to 2; an engine of 7 leaves 0, raised to
  // 1.
  return std::clamp(AvailableHardwareThreads() - engineThreads - 1, 1, 2);
}

}  // namespace orbenza::analysis
