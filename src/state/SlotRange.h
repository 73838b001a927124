#pragma once
// The one way to walk the slots in use: 1..SlotCount, with SlotCount taken
// as 0 below 0 and as 60 above 60, slot numbers ascending.

#include <algorithm>

#include "state/SimulationState.h"

namespace orbenza {

// The number of slots in use: SlotCount clamped to 0..kSlotCount.
inline int UsedSlots(const SimulationState& state) {
  return std::clamp(state.SlotCount, 0, kSlotCount);
}

// fn(slot) for every slot in use, ascending.
template <class Fn>
void ForEachSlot(const SimulationState& state, Fn&& fn) {
  const int used = UsedSlots(state);
  for (int slot = 1; slot <= used; ++slot) fn(slot);
}

// fn(slot) for every slot in use that holds a particle, ascending.
template <class Fn>
void ForEachPresentSlot(const SimulationState& state, Fn&& fn) {
  const int used = UsedSlots(state);
  for (int slot = 1; slot <= used; ++slot)
    if (state.IsPresent(slot)) fn(slot);
}

// The number of slots in use that hold a particle.
inline int PresentSlots(const SimulationState& state) {
  int count = 0;
  ForEachPresentSlot(state, [&](int) { ++count; });
  return count;
}

}  // namespace orbenza
