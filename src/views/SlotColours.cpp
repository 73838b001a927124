/*
 * Sorts a slot into a colour class by mode and number, then finds the class's colour and name in
 * two parallel tables.
 */
#include "views/SlotColours.h"

#include "state/EnumTable.h"

namespace orbenza {

ColourClass SlotColourClass(const SimulationState&, int slot, bool taonMode) {
  if (taonMode) return slot % 2 != 0 ? ColourClass::T1 : ColourClass::T2;
  // Ranges are tested in ascending order, so the upper ends suffice: slot 31 fails here and
  // becomes G2.
  if (slot <= kGravonColours[0].Last) return ColourClass::G1;
  if (slot <= kGravonColours[1].Last) return ColourClass::G2;
  return ColourClass::G3;
}

namespace {

// In ColourClass order.
constexpr Rgb kClassColours[] = {kGravonColours[0].Colour, kGravonColours[1].Colour,
                                 kGravonColours[2].Colour, kRed, kLime};
constexpr const char* kClassNames[] = {"G1", "G2", "G3", "T1", "T2"};

}  // namespace

Rgb ClassColour(ColourClass c) { return EnumEntry(kClassColours, c, kRed); }

std::string ClassName(ColourClass c) { return EnumEntry(kClassNames, c, ""); }

}  // namespace orbenza
