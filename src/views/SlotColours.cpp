#include "views/SlotColours.h"

namespace orbenza {

ColourClass SlotColourClass(const SimulationState& state, int slot, bool taonMode) {
  if (taonMode) return slot % 2 != 0 ? ColourClass::T1 : ColourClass::T2;
  if (slot <= state.SlotCount - 30) return ColourClass::G1;
  if (slot <= state.SlotCount - 10) return ColourClass::G2;
  return ColourClass::G3;
}

Rgb ClassColour(ColourClass c) {
  switch (c) {
    case ColourClass::G1:
    case ColourClass::T2:
      return kLime;
    case ColourClass::G2:
      return kYellow;
    case ColourClass::G3:
    case ColourClass::T1:
      return kRed;
  }
  return kRed;
}

std::string ClassName(ColourClass c) {
  switch (c) {
    case ColourClass::G1:
      return "G1";
    case ColourClass::G2:
      return "G2";
    case ColourClass::G3:
      return "G3";
    case ColourClass::T1:
      return "T1";
    case ColourClass::T2:
      return "T2";
  }
  return "";
}

}  // namespace orbenza
