#include "exchange/OpenConfiguration.h"

#include "state/ConfigFile.h"

namespace orbenza::exchange {

void OpenConfiguration(SimulationState& state, const std::string& name) {
  state.SlotCount = kSlotCount;
  state.DisplayMode = false;
  state.CurrentFileName = name;
  ReadConfiguration(state, name);
  LoadSnapshot(state);
  state.TimeCounter = 0;
}

}  // namespace orbenza::exchange
