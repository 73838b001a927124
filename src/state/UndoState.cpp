#include "state/UndoState.h"

namespace orbenza {

UndoState CaptureUndoState(const SimulationState& state) {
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
