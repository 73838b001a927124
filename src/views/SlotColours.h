#pragma once
// The colour class of a slot, which decides its colour in the particle view:
// taons by parity, gravons by their range of slot numbers.

#include <array>
#include <string>

#include "state/SimulationState.h"
#include "views/DrawSurface.h"

namespace orbenza {

// Slots First..Last (inclusive) are drawn in Colour.
struct SlotColourRange {
  int First;
  int Last;
  Rgb Colour;
};

// Gravon mode, also shown by the editing dialog's legend: slots 1 to 30 lime,
// 31 to 50 yellow, 51 to 60 red.
inline constexpr std::array<SlotColourRange, 3> kGravonColours = {{
    {1, 30, kLime},
    {31, 50, kYellow},
    {51, 60, kRed},
}};

enum class ColourClass {
  G1,  // gravon, slots 1..30 (kGravonColours[0]): lime
  G2,  // gravon, slots 31..50 (kGravonColours[1]): yellow
  G3,  // gravon, slots 51..60 (kGravonColours[2]): red
  T1,  // taon, odd slot: red
  T2,  // taon, even slot: lime
};

// slot: 1..60; the class depends on the slot number and the mode only.
ColourClass SlotColourClass(const SimulationState& state, int slot, bool taonMode);
Rgb ClassColour(ColourClass c);
// "G1", "G2", "G3", "T1" or "T2".
std::string ClassName(ColourClass c);

inline Rgb SlotColour(const SimulationState& state, int slot, bool taonMode) {
  return ClassColour(SlotColourClass(state, slot, taonMode));
}

}  // namespace orbenza
