#pragma once
// The colour class of a slot, which decides its colour in the particle view:
// taons by parity, gravons by their range of slot numbers.

#include <string>

#include "state/SimulationState.h"
#include "views/DrawSurface.h"

namespace orbenza {

enum class ColourClass {
  G1,  // gravon, slot <= SlotCount - 30 (1..30 of 60): lime
  G2,  // gravon, SlotCount - 30 < slot <= SlotCount - 10 (31..50): yellow
  G3,  // gravon, slot > SlotCount - 10 (51..60): red
  T1,  // taon, odd slot: red
  T2,  // taon, even slot: lime
};

ColourClass SlotColourClass(const SimulationState& state, int slot, bool taonMode);
Rgb ClassColour(ColourClass c);
// "G1", "G2", "G3", "T1" or "T2".
std::string ClassName(ColourClass c);

inline Rgb SlotColour(const SimulationState& state, int slot, bool taonMode) {
  return ClassColour(SlotColourClass(state, slot, taonMode));
}

}  // namespace orbenza
