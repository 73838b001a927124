// Both slot grids, the listing and the dialog's: one line per cell at the
// fixed column width, cut in the middle, and the whole text as the tooltip.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <memory>

#include "EditDialogFixture.h"
#include "ui/EditDlg.h"
#include "ui/MainForm.h"

namespace orbenza::testing {
namespace {

struct GridCase {
  const char* Window;
  int ColumnWidth;
};

// Builds both windows over one state for each case, and the parameter only decides which grid is
// examined.
class GridCells : public ::testing::TestWithParam<GridCase>, protected WindowAndDialog {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    form = std::make_unique<MainForm>(state, prompts,
                                      folder.filePath("Start.-oz-").toStdString());
    // The main window is the dialog's parent, and Qt deletes children with their parent. The
    // dialog therefore has to be destroyed first, as Close does, or it would be deleted twice.
    dialog = std::make_unique<TEditDlg>(state, prompts, [] { return true; }, form.get());
    ParticleTable& t = state.Table;
    t.Present[1] = 1;
    // Together the three values give a long text with an exponent, a long plain one and a short
    // one; the long ones do not fit a column of 52 or 55 pixels.
    t.X[1] = 6.22927762251989E-20L;
    t.Y[1] = 0.549159015648136L;
    t.Z[1] = -2.5L;
    state.DisplayMode = false;
    form->FillListing();
    dialog->FillDialogGrid();
  }
  void TearDown() override { Close(); }

  QTableView* Grid() const {
    QWidget* window = QString(GetParam().Window) == "MainForm"
                          ? static_cast<QWidget*>(form.get())
                          : static_cast<QWidget*>(dialog.get());
    // The dialog is a child of the main window: search only the window's own grid.
    for (QTableView* grid : window->findChildren<QTableView*>("DavezTable"))
      if (grid->window() == window) return grid;
    // Both tests assert on the pointer, so a missing grid fails there instead of crashing.
    return nullptr;
  }
};

TEST_P(GridCells, ShowOneLineCutInTheMiddleAtTheFixedWidth) {
  QTableView* grid = Grid();
  ASSERT_NE(grid, nullptr);
  EXPECT_FALSE(grid->wordWrap());
  EXPECT_EQ(grid->textElideMode(), Qt::ElideMiddle);
  // Column 0 is left out; the fixed width is checked for columns 1 to 8 only.
  for (int column = 1; column <= 8; ++column)
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(column), GetParam().ColumnWidth) << column;
}

TEST_P(GridCells, TooltipIsTheWholeTextAndEmptyCellsHaveNone) {
  QTableView* grid = Grid();
  ASSERT_NE(grid, nullptr);
  const QAbstractItemModel* model = grid->model();
  // Returns the QVariant itself, so that "no tooltip" (invalid) can be told from an empty text.
  const auto tip = [&](int row, int column) {
    return model->data(model->index(row, column), Qt::ToolTipRole);
  };
  EXPECT_EQ(tip(1, 6).toString(), "6.22927762251989E-20");
  EXPECT_EQ(tip(1, 7).toString(), "0.549159015648136");
  EXPECT_EQ(tip(1, 8).toString(), "-2.5");
  // The display text is whole as well: the cut in the middle happens when the view paints, not in
  // the model.
  EXPECT_EQ(tip(1, 6).toString(), model->data(model->index(1, 6)).toString());
  // Slot 2 is not present, so its cell is empty and has no tooltip to show.
  EXPECT_FALSE(tip(2, 6).isValid());
}

INSTANTIATE_TEST_SUITE_P(BothGrids, GridCells,
                         ::testing::Values(GridCase{"MainForm", 52}, GridCase{"EditDlg", 55}),
                         [](const auto& info) { return std::string(info.param.Window); });

}  // namespace
}  // namespace orbenza::testing
