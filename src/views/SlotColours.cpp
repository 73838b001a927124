#include "views/SlotColours.h"

namespace orbenza {

ColourClass SlotColourClass(const SimulationState&, int slot, bool taonMode) {
  if (taonMode) return slot % 2 != 0 ? ColourClass::T1 : ColourClass::T2;
  if (slot <= kGravonColours[0].Last) return ColourClass::G1;
  if (slot <= kGravonColours[1].Last) return ColourClass::G2;
  return ColourClass::G3;
}

Rgb ClassColour(ColourClass c) {
  switch (c) {
    case ColourClass::G1:
      return kGravonColours[0].Colour;
    case ColourClass::G2:
      return kGravonColours[1].Colour;
    case ColourClass::G3:
      return kGravonColours[2].Colour;
    case ColourClass::T1:
      return kRed;
    case ColourClass::T2:
      return kLime;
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
