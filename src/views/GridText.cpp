/*
 * Snapshots are filled from the state in one pass and read cell by cell afterwards. The two
 * 9-column grids share FillSnapshot, which leaves Columns and Corner to its callers, while the
 * 12-column grid is filled by its own loop. In all of them value index k belongs to column k + 1,
 * because column 0 holds the slot number, and GridCellText relies on this.
 */
#include "views/GridText.h"

#include "state/NumberText.h"

namespace orbenza {
namespace {

constexpr const char* kParameterHeadings[] = {"A", "B", "C", "D", "F"};

// Fills `grid` in place: the refill of a grid during a run, without a copy.
void FillSnapshot(const SimulationState& state, GridValues values, GridSnapshot& grid) {
  const bool velocities = values == GridValues::Velocities;
  // Three texts initialise an array of six, so the last three become empty and nothing of an
  // earlier fill stays in them.
  grid.Headings = velocities ? std::array<std::string, 6>{"u(x)", "u(y)", "u(z)"}
                             : std::array<std::string, 6>{"X", "Y", "Z"};
  const ParticleTable& t = state.Table;
  // The three arrays are chosen once, before the loop, so that positions and velocities go through
  // the same copying code.
  const SlotArray<Extended>* const moving[3] = {velocities ? &t.Ux : &t.X, velocities ? &t.Uy : &t.Y,
                                                velocities ? &t.Uz : &t.Z};
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    grid.Present[slot] = state.IsPresent(slot);
    // An absent slot's cells are empty, whatever its values.
    if (!grid.Present[slot]) continue;
    std::array<Extended, 11>& row = grid.Values[slot];
    row[0] = t.A[slot], row[1] = t.B[slot], row[2] = t.C[slot], row[3] = t.D[slot];
    row[4] = t.F[slot];
    for (int k = 0; k < 3; ++k) row[5 + k] = (*moving[k])[slot];
    // A 9-column grid ends at index 7; the rest is zeroed so that a reused row keeps no old values
    // there.
    for (int k = 8; k < 11; ++k) row[k] = 0;
  }
}

GridSnapshot Snapshot(const SimulationState& state, GridValues values) {
  GridSnapshot grid;
  FillSnapshot(state, values, grid);
  return grid;
}

std::string AnnihilationCorner(const SimulationState& state) {
  return state.AnnEnabled != 0 ? "=A= true" : "=A= false";
}

}  // namespace

GridSnapshot ListingSnapshot(const SimulationState& state, GridValues values) {
  GridSnapshot grid;
  FillListingSnapshot(state, values, grid);
  return grid;
}

void FillListingSnapshot(const SimulationState& state, GridValues values, GridSnapshot& grid) {
  // Everything FillSnapshot does not write has to be set here, since `grid` may come from an
  // earlier refill or another kind of grid.
  grid.Columns = kGridColumns;
  FillSnapshot(state, values, grid);
  grid.Corner = AnnihilationCorner(state);
}

GridSnapshot FullListingSnapshot(const SimulationState& state) {
  GridSnapshot grid;
  grid.Columns = kFullGridColumns;
  grid.Corner = AnnihilationCorner(state);
  grid.Headings = {"X", "Y", "Z", "u(x)", "u(y)", "u(z)"};
  // One column fewer than the grid has, for the slot numbers in column 0.
  static_assert(kStoredSlotValues.size() == kFullGridColumns - 1);
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    grid.Present[slot] = state.IsPresent(slot);
    for (std::size_t column = 0; column < kStoredSlotValues.size(); ++column)
      grid.Values[slot][column] = (state.Table.*kStoredSlotValues[column])[slot];
  }
  return grid;
}

GridSnapshot DialogGridSnapshot(const SimulationState& state, GridValues values, bool taonMode) {
  GridSnapshot grid = Snapshot(state, values);
  grid.Corner = values == GridValues::Velocities ? "Velo" : (taonMode ? "Taons" : "Gravons");
  return grid;
}

// In a positions grid, row 0 and column 7 give Headings[1], "Y"; row 3 and column 7 give
// Values[3][6], the Y of slot 3.
std::string GridCellText(const GridSnapshot& grid, int row, int column, char separator) {
  if (row < 0 || row >= kGridRows || column < 0 || column >= grid.Columns) return "";
  if (row == 0) {
    if (column == 0) return grid.Corner;
    if (column <= 5) return kParameterHeadings[column - 1];
    return grid.Headings[static_cast<std::size_t>(column - 6)];
  }
  // Answered before the presence test, so an absent slot still shows its number.
  if (column == 0) return std::to_string(row);
  if (!grid.Present[row]) return "";
  return FormatNumber(grid.Values[row][static_cast<std::size_t>(column - 1)], separator);
}

}  // namespace orbenza
