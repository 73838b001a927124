#pragma once
// The colours of the particles in the particle view, shared by the picture and
// the editing dialog's legend.

#include <array>

#include "views/DrawSurface.h"

namespace orbenza {

// Slots First..Last (inclusive) are drawn in Colour.
struct SlotColourRange {
  int First;
  int Last;
  Rgb Colour;
};

// Gravon mode: slots 1 to 30 lime, 31 to 50 yellow, 51 to 60 red.
inline constexpr std::array<SlotColourRange, 3> kGravonColours = {{
    {1, 30, kLime},
    {31, 50, kYellow},
    {51, 60, kRed},
}};

// Taon mode: odd slots red, even slots lime. Gravon mode: by kGravonColours.
// slot: 1..60.
constexpr Rgb ParticleColour(int slot, bool taonMode) {
  if (taonMode) return slot % 2 != 0 ? kRed : kLime;
  for (const SlotColourRange& range : kGravonColours)
    if (slot <= range.Last) return range.Colour;
  return kGravonColours.back().Colour;
}

}  // namespace orbenza
