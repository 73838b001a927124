/*
 * Copies the part of a state that a diagnosis reads into a compact record and back. Pack and
 * Unpack walk kStoredSlotValues in the same order, so the values need no labels beyond the slot
 * numbers.
 */
#include "analysis/DiagnosedCopy.h"

#include <algorithm>

#include "dynamics/ThreadChoice.h"

namespace orbenza::analysis {

void Pack(const SimulationState& from, const SlotArray<std::uint8_t>& before, PackedState& to) {
  to.SlotCount = from.SlotCount;
  to.Dt = from.Dt;
  const ParticleTable& f = from.Table;
  // `before` must not be to.Present itself: this line would overwrite it and the slots just
  // removed would be left out.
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

int DiagnosticsWorkers(int engineThreads) {
  // With 8 processors and 4 engine threads, 3 is cut to 2; with 4 and 4, -1 is raised to 1.
  return std::clamp(AvailableHardwareThreads() - engineThreads - 1, 1, 2);
}

}  // namespace orbenza::analysis
