/*
 * Checks the text of the particle grids cell by cell. The constructor fills the table, a snapshot
 * function copies it into a GridSnapshot, and GridCellText turns single cells of that copy into
 * text. Row 0 holds the headings and rows 1 to 60 the slots, of which the fixture marks 1 and 60
 * as present.
 */
#include "views/GridText.h"

#include <gtest/gtest.h>

namespace orbenza {
namespace {

class GridTextTest : public ::testing::Test {
 protected:
  GridTextTest() {
    ParticleTable& t = state_.Table;
    // A, X and Ux tell the slot number, for slot 60 A 60, X 160 and Ux -60, so a value from a
    // wrong row shows, and so does one from a slot that is not present.
    for (int slot = 1; slot <= kSlotCount; ++slot) {
      t.A[slot] = slot;
      t.X[slot] = 100 + slot;
      t.Ux[slot] = -slot;
    }
    t.Present[1] = 1;
    t.Present[60] = 9;  // any non-zero byte counts as present
    t.B[1] = 0.01L;
    t.C[1] = 0.00001L;
    t.D[1] = 1e15L;
    t.F[1] = -2.5L;
    t.Y[1] = 1234567.5L;
    t.Z[1] = 1.5e20L;
    t.Uy[1] = 0.5L;
    t.Uz[1] = 0;
  }

  // Takes the width from the snapshot, 9 or 12 columns, so comparing with a list also checks the
  // column count.
  std::vector<std::string> Row(const GridSnapshot& grid, int row, char separator = '.') const {
    std::vector<std::string> cells;
    for (int column = 0; column < grid.Columns; ++column) {
      cells.push_back(GridCellText(grid, row, column, separator));
    }
    return cells;
  }

  SimulationState state_;
};

using Cells = std::vector<std::string>;

TEST_F(GridTextTest, ListingShowsHeadingsAndPresentSlots) {
  const GridSnapshot positions = ListingSnapshot(state_, GridValues::Positions);
  EXPECT_EQ(Row(positions, 0), (Cells{"=A= false", "A", "B", "C", "D", "F", "X", "Y", "Z"}));
  EXPECT_EQ(Row(positions, 1),
            (Cells{"1", "1", "0.01", "1E-5", "1E15", "-2.5", "101", "1234567.5", "1.5E20"}));
  // The separator is applied when a cell is read, so the same snapshot gives both notations; 1E-5
  // has no decimal point and stays as it is.
  EXPECT_EQ(Row(positions, 1, ','),
            (Cells{"1", "1", "0,01", "1E-5", "1E15", "-2,5", "101", "1234567,5", "1,5E20"}));
  for (int row = 2; row < kSlotCount; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Row(positions, row), (Cells{std::to_string(row), "", "", "", "", "", "", "", ""}));
  }
  EXPECT_EQ(Row(positions, 60), (Cells{"60", "60", "0", "0", "0", "0", "160", "0", "0"}));

  // 2 and not 1: the heading reads true for either.
  state_.AnnEnabled = 2;
  const GridSnapshot velocities = ListingSnapshot(state_, GridValues::Velocities);
  EXPECT_EQ(Row(velocities, 0),
            (Cells{"=A= true", "A", "B", "C", "D", "F", "u(x)", "u(y)", "u(z)"}));
  EXPECT_EQ(Row(velocities, 1),
            (Cells{"1", "1", "0.01", "1E-5", "1E15", "-2.5", "-1", "0.5", "0"}));
}

TEST_F(GridTextTest, DialogCornerFollowsTheModes) {
  const struct {
    GridValues values;
    bool taon;
    const char* corner;
    const char* sixth;
  } cases[] = {
      {GridValues::Positions, true, "Taons", "X"},
      {GridValues::Positions, false, "Gravons", "X"},
      {GridValues::Velocities, true, "Velo", "u(x)"},
      {GridValues::Velocities, false, "Velo", "u(x)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.corner);
    // The taon flag decides the corner for positions; with velocities it is Velo either way.
    // Column 6 is the first of the three that switch between the two.
    const GridSnapshot grid = DialogGridSnapshot(state_, c.values, c.taon);
    EXPECT_EQ(GridCellText(grid, 0, 0, '.'), c.corner);
    EXPECT_EQ(GridCellText(grid, 0, 6, '.'), c.sixth);
    EXPECT_EQ(GridCellText(grid, 1, 6, '.'), c.values == GridValues::Velocities ? "-1" : "101");
  }
}

TEST_F(GridTextTest, SnapshotKeepsTheValuesOfItsRefill) {
  const GridSnapshot grid = ListingSnapshot(state_, GridValues::Positions);
  state_.Table.A[1] = 42;
  state_.Table.Present[1] = 0;
  state_.Table.Present[2] = 1;
  EXPECT_EQ(GridCellText(grid, 1, 1, '.'), "1");
  EXPECT_EQ(GridCellText(grid, 2, 1, '.'), "");
}

TEST_F(GridTextTest, CellsOutsideTheGridAreEmpty) {
  const GridSnapshot grid = ListingSnapshot(state_, GridValues::Positions);
  // Rows run from 0 to 60 and columns from 0 to 8, so 61 and 9 are the first ones past the end.
  for (auto [row, column] : {std::pair{-1, 0}, {61, 0}, {0, 9}, {0, -1}, {1, 9}, {100, 100}}) {
    EXPECT_EQ(GridCellText(grid, row, column, '.'), "") << row << "," << column;
  }
}

TEST_F(GridTextTest, FullListingHasPositionsAndVelocitiesSideBySide) {
  state_.AnnEnabled = 1;
  const GridSnapshot grid = FullListingSnapshot(state_);
  EXPECT_EQ(grid.Columns, kFullGridColumns);
  EXPECT_EQ(Row(grid, 0), (Cells{"=A= true", "A", "B", "C", "D", "F", "X", "Y", "Z", "u(x)",
                                 "u(y)", "u(z)"}));
  EXPECT_EQ(Row(grid, 1), (Cells{"1", "1", "0.01", "1E-5", "1E15", "-2.5", "101", "1234567.5",
                                 "1.5E20", "-1", "0.5", "0"}));
  EXPECT_EQ(Row(grid, 2), (Cells{"2", "", "", "", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(GridCellText(grid, 60, 11, '.'), "0");
  EXPECT_EQ(GridCellText(grid, 1, 12, '.'), "");
}

// A refill in place leaves nothing of what the snapshot held before: every
// cell is that of a new snapshot of the state.
TEST_F(GridTextTest, RefillInPlaceMatchesANewSnapshot) {
  for (GridValues values : {GridValues::Positions, GridValues::Velocities}) {
    const bool velocities = values == GridValues::Velocities;
    SCOPED_TRACE(velocities);
    // Starts wider than the refill, 12 columns against 9, and without slot 7, so both the width
    // and row 7 have to change.
    GridSnapshot reused = FullListingSnapshot(state_);
    state_.Table.Present[7] = 1;
    state_.AnnEnabled = velocities ? 1 : 0;
    FillListingSnapshot(state_, values, reused);
    const GridSnapshot fresh = ListingSnapshot(state_, values);
    EXPECT_EQ(reused.Columns, kGridColumns);
    for (int row = 0; row < kGridRows; ++row) EXPECT_EQ(Row(reused, row), Row(fresh, row));
    // Taken out again so that the second pass also starts with row 7 empty.
    state_.Table.Present[7] = 0;
  }
}

}  // namespace
}  // namespace orbenza
