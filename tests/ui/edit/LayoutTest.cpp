// The dialog's window and the places, sizes and captions of its controls.

#include <QAbstractButton>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>

#include "EditDialogFixture.h"

namespace orbenza::testing {
namespace {

using Layout = EditDialogFixture;

// Equal minimum and maximum sizes are what keep the user from resizing the window, so the size of
// 787 by 449 is checked together with them.
TEST_F(Layout, WindowHasItsCaptionAndFixedClientArea) {
  ShowDialog();
  EXPECT_EQ(dialog->objectName(), "EditDlg");
  EXPECT_EQ(dialog->windowTitle(), " Editing of gravon's or taon's values");
  EXPECT_EQ(dialog->size(), QSize(787, 449));
  EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
  EXPECT_TRUE(dialog->isModal());
}

// One row of the parameter table. Geometry is x, y, width and height within the dialog: {252, 2,
// 530, 250} covers x from 252 to 781 and so leaves 5 of the 787 pixels free on the right.
struct Control {
  const char* Name;
  QRect Geometry;
  const char* Caption;  // button or check box caption; nullptr for edit boxes and pictures
  bool WidensForCaption = false;  // may be wider than the form's width to show its caption
};

class Controls : public EditDialogFixture, public ::testing::WithParamInterface<Control> {};

// ShowDialog is not called here, so the places must already hold without it.
TEST_P(Controls, StandWhereTheFormPutsThem) {
  const Control& c = GetParam();
  QWidget* widget = Child<QWidget>(c.Name);
  ASSERT_NE(widget, nullptr);
  // Qt gives a widget's position relative to its parent, so the expected coordinates mean
  // something only if the dialog itself is that parent.
  EXPECT_EQ(widget->parentWidget(), dialog.get());
  // The width needed for a caption depends on the font, so it has only a lower bound here. VazTrue
  // must stand at (112, 368) with height 17 but may be wider than 137.
  if (c.WidensForCaption) {
    EXPECT_EQ(widget->pos(), c.Geometry.topLeft());
    EXPECT_EQ(widget->height(), c.Geometry.height());
    EXPECT_GE(widget->width(), c.Geometry.width());
  } else {
    EXPECT_EQ(widget->geometry(), c.Geometry);
  }
  // Give a caption only to buttons and check boxes: for other widgets the cast yields null, and
  // its result is used at once. The text includes the mnemonic mark, as in "&Yes".
  if (c.Caption != nullptr) {
    EXPECT_EQ(qobject_cast<QAbstractButton*>(widget)->text(), c.Caption);
  }
}

// The names become part of the test names, so they must be unique and contain only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Form, Controls,
    ::testing::Values(Control{"DavezTable", {252, 2, 530, 250}, nullptr},
                      Control{"EditA", {128, 40, 121, 21}, nullptr},
                      Control{"EditF", {128, 136, 121, 21}, nullptr},
                      Control{"EditX", {128, 208, 121, 21}, nullptr},
                      Control{"EditW", {128, 344, 121, 21}, nullptr},
                      Control{"VazTrue", {112, 368, 137, 17}, "There is Gravon or Taon", true},
                      Control{"Submit", {112, 387, 67, 25}, "&Yes"},
                      Control{"Saveas", {184, 387, 65, 25}, "Save As"},
                      Control{"EditDT", {24, 48, 81, 21}, nullptr},
                      Control{"EditAnn", {0, 88, 105, 21}, nullptr},
                      Control{"YesAnn", {0, 112, 97, 17}, "Yes Annigilation", true},
                      Control{"Image1", {16, 136, 81, 81}, nullptr},
                      Control{"EditFileName", {8, 419, 593, 24}, nullptr},
                      Control{"OKBtn", {623, 418, 75, 26}, "OK"},
                      Control{"CancelBtn", {703, 418, 75, 26}, "Cancel"},
                      Control{"EditFirstSlot1", {296, 288, 33, 21}, nullptr},
                      Control{"EditSecondSlot2", {336, 368, 33, 21}, nullptr},
                      Control{"EditResult3", {584, 288, 105, 21}, nullptr},
                      Control{"Calculate4", {504, 392, 73, 25}, "Calculate 4"},
                      Control{"Reset1", {376, 312, 105, 25}, "Reset 1"}),
    [](const ::testing::TestParamInfo<Control>& info) { return std::string(info.param.Name); });

TEST_F(Layout, CheckBoxCaptionsAreShownWhole) {
  ShowDialog();
  for (const QCheckBox* box : dialog->findChildren<QCheckBox*>()) {
    SCOPED_TRACE(box->objectName().toStdString());
    EXPECT_LE(box->sizeHint().width(), box->width());
    // Nothing else stands where the widened box reaches.
    for (const QWidget* other : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      // Children of a window that is not shown count as invisible, so without ShowDialog this loop
      // would skip them and check nothing. Direct children share one coordinate system, which lets
      // their rectangles be compared as they are.
      if (other == box || !other->isVisible()) continue;
      EXPECT_FALSE(other->geometry().intersects(box->geometry()))
          << other->objectName().toStdString();
    }
  }
}

TEST_F(Layout, GridHasFixedHeadingsAndReadOnlyCells) {
  ShowDialog();
  QTableView* grid = Grid();
  // Row 0 holds the headings and rows 1 to 60 the slots, so a row number is also a slot number.
  // Column 0 holds the slot numbers, columns 1 to 8 the values. Both index 0 lines are hidden,
  // since the view's own headers stand in their place.
  EXPECT_EQ(grid->model()->rowCount(), 61);
  EXPECT_EQ(grid->model()->columnCount(), 9);
  EXPECT_TRUE(grid->isRowHidden(0));
  EXPECT_TRUE(grid->isColumnHidden(0));
  EXPECT_EQ(grid->horizontalHeader()->sectionSize(3), 55);
  EXPECT_EQ(grid->verticalHeader()->sectionSize(3), 18);
  EXPECT_EQ(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(grid->currentIndex().row(), 1);
  EXPECT_EQ(Child<QLabel>("NumberOfTaon")->text(), "1");
  EXPECT_FALSE(Child<QLabel>("Image1")->pixmap().isNull());
}

}  // namespace
}  // namespace orbenza::testing
