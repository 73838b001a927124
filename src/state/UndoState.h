#pragma once
// What Undo and Redo bring back: the whole particle table (values, presence,
// working and drawn copies), the global parameters, the step count and which
// picture is shown. Names of files are not part of it: undoing never changes
// which file Save writes, and never writes a file.

#include <cstdint>

#include "state/SimulationState.h"

namespace orbenza {

struct UndoState {
  ParticleTable Table;
  Extended Dt = 0;
  Extended AnnDistance = 0;
  std::uint8_t AnnEnabled = 0;
  std::int32_t TimeCounter = 0;
  bool DisplayMode = false;
};

UndoState CaptureUndoState(const SimulationState& state);
// Puts every captured value back, bit for bit.
void RestoreUndoState(SimulationState& state, const UndoState& saved);
// Whether the two hold the same bits in every value a user sees: the stored slot
// values, presence, the drawn copies, the globals, the step count and the picture.
bool SameUndoState(const UndoState& a, const UndoState& b);

}  // namespace orbenza
