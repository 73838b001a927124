#pragma once
// The text of the listing window: all 60 slots with every value side by side,
// A B C D F, the position X Y Z and the velocity u(x) u(y) u(z), in the number
// format of the listing. A snapshot holds the values of one refill.

#include <array>
#include <string>

#include "state/SimulationState.h"

namespace orbenza {

inline constexpr int kFullListingColumns = 11;

struct FullListingSnapshot {
  bool Annihilation = false;  // AnnEnabled at the refill
  SlotArray<bool> Present;
  SlotArray<std::array<Extended, kFullListingColumns>> Values;
};

FullListingSnapshot FullListing(const SimulationState& state);

// "A" .. "F", "X", "Y", "Z", "u(x)", "u(y)", "u(z)" for columns 0..10; "" outside.
std::string FullListingHeading(int column);
// The value of slot 1..60 in column 0..10 with FormatNumber and `separator`;
// empty for an absent slot or outside the table.
std::string FullListingCell(const FullListingSnapshot& listing, int slot, int column,
                            char separator);

}  // namespace orbenza
