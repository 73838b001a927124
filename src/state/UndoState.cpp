/*
 * Copies the undoable part of the state out and back, and compares two such copies. Capture and
 * restore take the particle table whole, while the comparison goes through it array by array, so a
 * new value in UndoState needs adding in all three functions.
 */
#include "state/UndoState.h"

#include <cstring>

namespace orbenza {
namespace {

// The 10 bytes of the extended format; the rest of a long double's storage is padding.
constexpr std::size_t kExtendedBytes = 10;

// Comparing bytes differs from ==: 0 and -0 count as different, and a NaN equals an identical NaN.
bool SameBits(Extended a, Extended b) { return std::memcmp(&a, &b, kExtendedBytes) == 0; }

bool SameBits(const SlotArray<Extended>& a, const SlotArray<Extended>& b) {
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    if (!SameBits(a[slot], b[slot])) return false;
  }
  return true;
}

}  // namespace

UndoState CaptureUndoState(const SimulationState& state) {
  // The values are matched by position, so they must stand in the order of UndoState's members.
  return UndoState{state.Table,      state.Dt,          state.AnnDistance,
                   state.AnnEnabled, state.TimeCounter, state.DisplayMode};
}

void RestoreUndoState(SimulationState& state, const UndoState& saved) {
  state.Table = saved.Table;
  state.Dt = saved.Dt;
  state.AnnDistance = saved.AnnDistance;
  state.AnnEnabled = saved.AnnEnabled;
  state.TimeCounter = saved.TimeCounter;
  state.DisplayMode = saved.DisplayMode;
}

}  // namespace orbenza

namespace orbenza {

bool SameUndoState(const UndoState& a, const UndoState& b) {
  if (!SameBits(a.Dt, b.Dt) || !SameBits(a.AnnDistance, b.AnnDistance) ||
      a.AnnEnabled != b.AnnEnabled || a.TimeCounter != b.TimeCounter ||
      a.DisplayMode != b.DisplayMode || a.Table.Present != b.Table.Present)
    return false;
  for (auto member : kStoredSlotValues) {
    if (!SameBits(a.Table.*member, b.Table.*member)) return false;
  }
  // The drawn copies need their own check: building the spiral changes these arrays alone, and
  // without it such a change would pass as no change.
  for (auto member : {&ParticleTable::DrawX, &ParticleTable::DrawY, &ParticleTable::DrawZ}) {
    if (!SameBits(a.Table.*member, b.Table.*member)) return false;
  }
  return true;
}

}  // namespace orbenza
