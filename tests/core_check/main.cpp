// Links the whole core library into a program of its own, so that its
// dependencies can be listed apart from the Qt program's.
#include "state/SimulationState.h"

int main() {
  orbenza::SimulationState state;
  return state.SlotCount;
}
