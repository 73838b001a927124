#pragma once
// The text of the slot grids: the main window's listing and the editing
// dialog's grid, 9 columns x 61 rows, and the listing window, 12 columns with
// positions and velocities side by side; row r = slot r. A snapshot holds the
// values of one refill, so a grid keeps showing them until the next refill.

#include <array>
#include <string>

#include "state/SimulationState.h"

namespace orbenza {

inline constexpr int kGridColumns = 9;
inline constexpr int kFullGridColumns = 12;
inline constexpr int kGridRows = 61;

// What columns 6..8 of a 9-column grid hold: X Y Z or Ux Uy Uz. A double click
// on the grid switches between the two.
enum class GridValues { Positions, Velocities };

constexpr GridValues OtherGridValues(GridValues values) {
  return values == GridValues::Positions ? GridValues::Velocities : GridValues::Positions;
}

struct GridSnapshot {
  int Columns = kGridColumns;            // kFullGridColumns for the listing window
  std::string Corner;                    // row 0, column 0
  std::array<std::string, 6> Headings;   // row 0, columns 6..11 (6..8 in a 9-column grid)
  SlotArray<bool> Present;
  // Columns 1..11: A B C D F, then X Y Z or Ux Uy Uz (a 9-column grid), or
  // X Y Z Ux Uy Uz (the listing window). Only present slots' values are shown;
  // after a refill in place an absent slot's may be those of an earlier one.
  SlotArray<std::array<Extended, 11>> Values;
};

// Listing: corner "=A= true"/"=A= false".
GridSnapshot ListingSnapshot(const SimulationState& state, GridValues values);
// The same written over `grid`, whatever it held.
void FillListingSnapshot(const SimulationState& state, GridValues values, GridSnapshot& grid);
// Editing dialog: corner "Velo" for velocities, else "Taons"/"Gravons" by taonMode.
GridSnapshot DialogGridSnapshot(const SimulationState& state, GridValues values, bool taonMode);
// Listing window: the listing's corner, all 11 values in file order.
GridSnapshot FullListingSnapshot(const SimulationState& state);

// Cell text; numbers with FormatNumber and `separator`; empty for an absent slot.
std::string GridCellText(const GridSnapshot& grid, int row, int column, char separator);

}  // namespace orbenza
