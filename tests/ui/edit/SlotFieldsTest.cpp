// Selecting a row, storing a slot with "&Yes", the grid's headings and the
// refresh from the state.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QExposeEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <utility>

#include "EditDialogFixture.h"

namespace orbenza::testing {
namespace {

using SlotFields = EditDialogFixture;

// Presence is kept apart from the values: an absent slot has a blank row in the grid, yet its
// boxes show what is stored. Ticking VazTrue and pressing "&Yes" makes it a present slot with the
// typed values.
TEST_F(SlotFields, SelectingAnEmptyRowShowsItsValuesAndYesStoresANewSlot) {
  state.Table.A[7] = 2.5L;  // an absent slot keeps and shows its values
  ShowDialog();
  ClickCell(7, 3);

  EXPECT_EQ(Child<QLabel>("NumberOfTaon")->text(), "7");
  EXPECT_EQ(Text("EditA"), "2.5");
  EXPECT_EQ(Text("EditC"), "0");
  EXPECT_EQ(Text("EditX"), "0");
  EXPECT_EQ(Text("EditW"), "0");
  EXPECT_FALSE(Child<QCheckBox>("VazTrue")->isChecked());
  EXPECT_EQ(Cell(7, 1), "");

  Child<QCheckBox>("VazTrue")->setChecked(true);
  // The order matters for the checks below: EditV takes the 8 that has to arrive in Ux, and EditW
  // the 10 for Uz. The values all differ, so two boxes mixed up would show.
  const char* const boxes[] = {"EditA", "EditB", "EditC", "EditD", "EditF", "EditX",
                               "EditY", "EditZ", "EditV", "EditU", "EditW"};
  const char* const typed[] = {"1", "2", "3", "4", "5", "-1.5", "0.25", "7", "8", "9", "10"};
  for (int i = 0; i < 11; ++i) Type(boxes[i], typed[i]);
  QTest::keyClick(Box("EditW"), Qt::Key_Return);  // "&Yes" is the default button
  Settle();

  EXPECT_TRUE(state.IsPresent(7));
  // Columns 1 to 5 show the values of EditA, EditB, EditC, EditD and EditF, and columns 6 to 8 the
  // position, as the grid starts out showing positions.
  const QStringList row = {Cell(7, 1), Cell(7, 2), Cell(7, 3), Cell(7, 4),
                           Cell(7, 5), Cell(7, 6), Cell(7, 7), Cell(7, 8)};
  EXPECT_EQ(row, QStringList({"1", "2", "3", "4", "5", "-1.5", "0.25", "7"}));
  EXPECT_EQ(state.Table.X[7], -1.5L);
  EXPECT_EQ(state.Table.Ux[7], 8);
  EXPECT_EQ(state.Table.Uz[7], 10);
  // Only the slot's own fields: the working and drawn copies wait for OK.
  EXPECT_EQ(state.Table.NextX[7], 0);
  EXPECT_EQ(state.Table.DrawX[7], 0);
  EXPECT_TRUE(prompts.Errors.isEmpty());
}

// "&Yes" with the box cleared changes whether the slot is present, not what it holds: the row goes
// blank while X stays 1.25 and A stays 4.
TEST_F(SlotFields, ClearingVazTrueEmptiesTheRowAndKeepsTheValues) {
  PlaceSlot(3, 1.25L, 2, 3);
  state.Table.A[3] = 4;
  ShowDialog();
  ClickCell(3, 1);
  ASSERT_TRUE(Child<QCheckBox>("VazTrue")->isChecked());
  EXPECT_EQ(Cell(3, 6), "1.25");

  Child<QCheckBox>("VazTrue")->setChecked(false);
  ClickButton("Submit");

  EXPECT_FALSE(state.IsPresent(3));
  for (int column = 1; column <= 8; ++column) EXPECT_EQ(Cell(3, column), "") << column;
  // The row number does not depend on presence, so it stays when the other columns are blank.
  EXPECT_EQ(Cell(3, 0), "3");
  EXPECT_EQ(state.Table.X[3], 1.25L);
  EXPECT_EQ(state.Table.A[3], 4);
}

// "&Yes" takes the boxes over one after another and does not roll back. EditA and EditB are stored
// as 3 and 4, EditC fails on "abc", and EditD is not reached, so slot 2 keeps 5 and 10 there.
TEST_F(SlotFields, LettersReachOnlyTheUnfilteredBoxAndYesStopsThere) {
  PlaceSlot(2, 0, 0, 0);
  state.Table.C[2] = 5;
  state.Table.D[2] = 10;
  ShowDialog();
  ClickCell(2, 1);

  // Typed without selecting first: the filter drops all three letters, so the "0" that was there
  // remains.
  QTest::keyClicks(Box("EditA"), "abc");
  EXPECT_EQ(Text("EditA"), "0");
  Type("EditA", "3");
  Type("EditB", "4");
  Type("EditC", "abc");
  EXPECT_EQ(Text("EditC"), "abc");
  Type("EditD", "11");
  // No Settle() after this click, so that the refresh the error leaves queued has not run yet when
  // the grid's old text is checked.
  QTest::mouseClick(Child<QPushButton>("Submit"), Qt::LeftButton);

  EXPECT_EQ(prompts.Errors, QStringList("'abc' is not a valid floating point value"));
  EXPECT_EQ(state.Table.A[2], 3);
  EXPECT_EQ(state.Table.B[2], 4);
  EXPECT_EQ(state.Table.C[2], 5);
  EXPECT_EQ(state.Table.D[2], 10);
  EXPECT_EQ(Cell(2, 1), "0");  // "&Yes" stopped before refilling the grid
  // Once the message box has gone the dialog shows what is stored.
  Settle();
  EXPECT_EQ(Cell(2, 1), "3");
  EXPECT_EQ(Text("EditA"), "3");
  EXPECT_EQ(Text("EditC"), "5");
  EXPECT_EQ(Text("EditD"), "10");
}

// The boxes belong to the selected row, and text that was not stored with "&Yes" is lost on a new
// selection. Moving down from row 5 replaces the typed 99 with the 2 of slot 6.
TEST_F(SlotFields, SelectingByKeyboardShowsTheNewRowAndDiscardsTypedText) {
  PlaceSlot(5, 1, 1, 1);
  PlaceSlot(6, 2, 2, 2);
  ShowDialog();
  ClickCell(5, 6);
  Type("EditX", "99");
  QTest::keyClick(Grid(), Qt::Key_Down);
  Settle();
  EXPECT_EQ(Child<QLabel>("NumberOfTaon")->text(), "6");
  EXPECT_EQ(Text("EditX"), "2");
  Type("EditX", "99");
  ClickCell(6, 6);  // clicking the selected cell again reloads it
  EXPECT_EQ(Text("EditX"), "2");
  EXPECT_EQ(dialog->SelectedRow(), 6);
}

TEST_F(SlotFields, CharactersTypedIntoTheGridSelectNothing) {
  PlaceSlot(3, 0, 0, 0);
  PlaceSlot(8, 5, 0, 0);
  state.Table.A[8] = 7;
  ShowDialog();
  ClickCell(3, 1);
  Type("EditX", "2");
  // The cells of the current column read "0" in row 3 and "7" in row 8.
  QTest::keyClicks(Grid(), "7 a0");
  Settle();
  EXPECT_EQ(dialog->SelectedRow(), 3);
  EXPECT_EQ(Grid()->currentIndex().row(), 3);
  EXPECT_EQ(Text("EditX"), "2");
}

TEST_F(SlotFields, DoubleClickSwitchesHeadingsCornerAndValues) {
  PlaceSlot(1, 1, 2, 3, 4, 5, 6);
  ShowDialog();
  // Reads the cells afresh at each call: the corner, the three switching headings and one value.
  // Slot 1 has 1 as x and 4 as x velocity, so the last entry tells the two views apart.
  const auto headings = [this] {
    return QStringList({Cell(0, 0), Cell(0, 6), Cell(0, 7), Cell(0, 8), Cell(1, 6)});
  };
  EXPECT_EQ(headings(), QStringList({"Taons", "X", "Y", "Z", "1"}));
  // The headings can be read in two ways, as row 0 of CellText and as the model's header data, and
  // both have to switch together.
  EXPECT_EQ(Grid()->model()->headerData(6, Qt::Horizontal).toString(), "X");

  DoubleClickCell(1, 2);
  EXPECT_EQ(dialog->DialogGridValues(), GridValues::Velocities);
  EXPECT_EQ(headings(), QStringList({"Velo", "u(x)", "u(y)", "u(z)", "4"}));
  EXPECT_EQ(Grid()->model()->headerData(8, Qt::Horizontal).toString(), "u(z)");

  DoubleClickCell(1, 2);
  EXPECT_EQ(headings(), QStringList({"Taons", "X", "Y", "Z", "1"}));
}

// A place on the grid: the widget that receives the mouse there and the point in it.
struct GridPlace {
  const char* Name;
  // A function and not a ready point, because the parameters are made before any dialog exists;
  // the test calls it once the grid is on screen.
  std::function<std::pair<QWidget*, QPoint>(QTableView*)> Locate;
};

// Found by the test framework through the namespace of the type; failure messages then show the
// name of the place.
void PrintTo(const GridPlace& place, std::ostream* out) { *out << place.Name; }

class DoubleClickOn : public EditDialogFixture, public ::testing::WithParamInterface<GridPlace> {};

TEST_P(DoubleClickOn, EveryPlaceOfTheGridSwitchesOnce) {
  ShowDialog();
  const auto [widget, point] = GetParam().Locate(Grid());
  ASSERT_NE(widget, nullptr);
  // A double click arrives as a click followed by the double click.
  const auto doubleClick = [&, widget = widget, point = point] {
    QTest::mouseClick(widget, Qt::LeftButton, {}, point);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, point);
    Settle();
  };
  doubleClick();
  // Checked after each double click and not just at the end: a place that switched twice would be
  // back at positions and fail here.
  EXPECT_EQ(dialog->DialogGridValues(), GridValues::Velocities);
  EXPECT_EQ(Cell(0, 0), "Velo");
  doubleClick();
  EXPECT_EQ(dialog->DialogGridValues(), GridValues::Positions);
  EXPECT_EQ(Cell(0, 0), "Taons");
}

// One entry for each kind of widget that can receive the mouse: the grid's viewport, the viewports
// of both headers, and the corner button. Points are in the coordinates of the widget returned
// with them.
INSTANTIATE_TEST_SUITE_P(
    Places, DoubleClickOn,
    ::testing::Values(
        GridPlace{"DataCell",
                  [](QTableView* grid) {
                    const QModelIndex cell = grid->model()->index(2, 3);
                    return std::pair<QWidget*, QPoint>(grid->viewport(),
                                                       grid->visualRect(cell).center());
                  }},
        GridPlace{"ColumnHeading",
                  [](QTableView* grid) {
                    QHeaderView* columns = grid->horizontalHeader();
                    // The position takes scrolling into account; 5 pixels further on lies inside
                    // the section and not on its border.
                    return std::pair<QWidget*, QPoint>(
                        columns->viewport(), QPoint(columns->sectionViewportPosition(7) + 5, 5));
                  }},
        GridPlace{"RowHeading",
                  [](QTableView* grid) {
                    QHeaderView* rows = grid->verticalHeader();
                    return std::pair<QWidget*, QPoint>(
                        rows->viewport(), QPoint(5, rows->sectionViewportPosition(3) + 5));
                  }},
        GridPlace{"TopLeftCell",
                  [](QTableView* grid) {
                    // QTableView has no accessor for its corner button, so it is looked up by type
                    // among the direct children. If there is none, the null goes back with a
                    // default point and the test's assertion reports it.
                    auto* corner =
                        grid->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
                    return std::pair<QWidget*, QPoint>(
                        corner, corner != nullptr ? corner->rect().center() : QPoint());
                  }},
        GridPlace{"BesideTheLastColumn",
                  [](QTableView* grid) {
                    QWidget* area = grid->viewport();
                    // Three pixels inside the right edge, in the strip that no column covers.
                    return std::pair<QWidget*, QPoint>(area, QPoint(area->width() - 3, 5));
                  }}),
    [](const ::testing::TestParamInfo<GridPlace>& info) { return std::string(info.param.Name); });

struct StrayClick {
  const char* Name;
  Qt::MouseButton Button;
  bool BesideTheLastColumn;  // else on the cell of row 6, column 3
};

void PrintTo(const StrayClick& click, std::ostream* out) { *out << click.Name; }

class StrayClicks : public EditDialogFixture, public ::testing::WithParamInterface<StrayClick> {};

// The typed "9" is the detector: if a stray click selected a row or reloaded slot 4, EditX would
// show a stored value again. The highlight is checked apart from SelectedRow(), as a view could
// drop one and keep the other.
TEST_P(StrayClicks, LeaveTheSelectedRowAndTheTypedTextAlone) {
  PlaceSlot(4, 1, 1, 1);
  ShowDialog();
  ClickCell(4, 2);
  Type("EditX", "9");
  QTableView* grid = Grid();
  QWidget* area = grid->viewport();
  const QPoint point = GetParam().BesideTheLastColumn
                           ? QPoint(area->width() - 3, 20)
                           : grid->visualRect(grid->model()->index(6, 3)).center();
  QTest::mouseClick(area, GetParam().Button, {}, point);
  Settle();
  EXPECT_EQ(dialog->SelectedRow(), 4);
  EXPECT_TRUE(grid->selectionModel()->isSelected(grid->model()->index(4, 2)));
  EXPECT_EQ(Text("EditX"), "9");
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, StrayClicks,
    ::testing::Values(StrayClick{"LeftBesideTheLastColumn", Qt::LeftButton, true},
                      StrayClick{"RightOnACell", Qt::RightButton, false},
                      StrayClick{"MiddleOnACell", Qt::MiddleButton, false}),
    [](const ::testing::TestParamInfo<StrayClick>& info) { return std::string(info.param.Name); });

class CornerByMode : public EditDialogFixture,
                     public ::testing::WithParamInterface<std::pair<bool, const char*>> {};

TEST_P(CornerByMode, TopLeftCellNamesTheMode) {
  // Set before the dialog is shown, so that the first filling of the grid already uses the mode.
  taonMode = GetParam().first;
  ShowDialog();
  EXPECT_EQ(Cell(0, 0), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Modes, CornerByMode,
                         ::testing::Values(std::pair{true, "Taons"}, std::pair{false, "Gravons"}));

// The state changes while the dialog is hidden, and showing it again has to fetch everything anew.
// The selected row survives, so EditX goes from 0.5 to 0.75 for slot 4, and the YesAnn tick set by
// the first showing goes away.
TEST_F(SlotFields, ShowingRefreshesEverythingFromTheState) {
  PlaceSlot(4, 0.5L, 0, 0);
  state.Dt = 0.005L;
  state.AnnDistance = 0.02L;
  state.AnnEnabled = 1;
  state.CurrentFileName = "/tmp/ring.orbz";
  ShowDialog();
  ClickCell(4, 1);
  dialog->hide();
  state.Table.X[4] = 0.75L;
  state.AnnEnabled = 0;
  ShowDialog();

  EXPECT_EQ(dialog->SelectedRow(), 4);
  EXPECT_EQ(Text("EditX"), "0.75");
  EXPECT_EQ(Cell(4, 6), "0.75");
  EXPECT_EQ(Text("EditDT"), "0.005");
  EXPECT_EQ(Text("EditAnn"), "0.02");
  EXPECT_FALSE(Child<QCheckBox>("YesAnn")->isChecked());
  EXPECT_EQ(Text("EditFileName"), "/tmp/ring.orbz");
}

// Separates the events that must not refresh the dialog (its own painting, activation) from the
// one that must (an expose from the window system). A refresh shows as typed text replaced by the
// state's values.
TEST_F(SlotFields, OwnRepaintsAndActivationKeepTypedTextAndUncoveringRestoresIt) {
  ShowDialog();
  Type("EditDT", "0.5");
  Type("EditA", "7");
  Child<QCheckBox>("YesAnn")->setChecked(true);
  // Called after each harmless event; the label tells which one lost the text.
  const auto expectTyped = [&](const char* when) {
    EXPECT_EQ(Text("EditDT"), "0.5") << when;
    EXPECT_EQ(Text("EditA"), "7") << when;
    EXPECT_TRUE(Child<QCheckBox>("YesAnn")->isChecked()) << when;
  };
  dialog->repaint();
  dialog->update();
  Settle();
  expectTyped("own repaint");

  // Switching to another window and back covers nothing.
  SwitchAwayAndBack(*dialog);
  // A fatal assertion inside the helper leaves only the helper, so the test has to stop itself
  // here.
  if (HasFatalFailure()) return;
  QEvent activate(QEvent::WindowActivate);
  // Sent directly, so that the handler is exercised whether or not the platform delivered an
  // activation during the switch.
  QCoreApplication::sendEvent(dialog.get(), &activate);
  Settle();
  expectTyped("activation");

  // Uncovered by the window system: the refresh from the state.
  QExposeEvent expose(QRegion(0, 0, 10, 10));
  QCoreApplication::sendEvent(dialog->windowHandle(), &expose);
  Settle();
  // Nothing was stored, as neither OK nor "&Yes" was pressed, so the state still has its initial
  // values and the typed ones are gone.
  EXPECT_EQ(Text("EditDT"), "0.001");
  EXPECT_EQ(Text("EditA"), "0");
  EXPECT_FALSE(Child<QCheckBox>("YesAnn")->isChecked());
}

TEST_F(SlotFields, ClosingATooltipOfTheGridKeepsTypedText) {
  // A value with a long text, so that the tooltip can be checked to give it in full.
  PlaceSlot(1, 6.22927762251989E-20L, 0, 0);
  ShowDialog();
  Type("EditDT", "0.5");
  QTableView* grid = Grid();
  const QPoint centre = grid->visualRect(grid->model()->index(1, 6)).center();
  QHelpEvent help(QEvent::ToolTip, centre, grid->viewport()->mapToGlobal(centre));
  QCoreApplication::sendEvent(grid->viewport(), &help);
  ASSERT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), "6.22927762251989E-20");
  QRect tipArea;
  // QToolTip does not hand out its window, so it is searched for among the top-level ones. Its
  // area has to be taken now, while it is still visible.
  for (const QWidget* window : QApplication::topLevelWidgets())
    if (window->windowType() == Qt::ToolTip && window->isVisible()) tipArea = window->frameGeometry();
  ASSERT_FALSE(tipArea.isEmpty());
  QToolTip::hideText();
  // Qt hides a tooltip after a short delay, so this polls instead of checking once.
  QTRY_VERIFY(!QToolTip::isVisible());

  // A window system without compositing uncovers where the tooltip stood.
  const QPoint origin = dialog->mapToGlobal(QPoint(0, 0));
  // An expose region is in window coordinates, while the tooltip's area is on the screen. With the
  // dialog at (100, 50), a tooltip at (300, 200) uncovers (200, 150).
  QExposeEvent underTip(QRegion(tipArea.translated(-origin)));
  QCoreApplication::sendEvent(dialog->windowHandle(), &underTip);
  Settle();
  EXPECT_EQ(Text("EditDT"), "0.5");

  QExposeEvent elsewhere(QRegion(0, 0, 10, 10));
  // The second region must lie clear of the tooltip's area, or it would not show that uncovering
  // any other place still refreshes.
  ASSERT_FALSE(tipArea.intersects(QRect(origin, QSize(10, 10))));
  QCoreApplication::sendEvent(dialog->windowHandle(), &elsewhere);
  Settle();
  EXPECT_EQ(Text("EditDT"), "0.001");
}

// Closing hides the dialog without resetting it. Row 9 and the velocity view are the dialog's own,
// and the text in EditFirstSlot2 is not refilled from the state on showing, unlike EditX or
// EditDT.
TEST_F(SlotFields, ClosingKeepsRowModeAndCalculatorTexts) {
  ShowDialog();
  ClickCell(9, 1);
  DoubleClickCell(9, 1);
  Type("EditFirstSlot2", "12");
  dialog->reject();
  ShowDialog();
  EXPECT_EQ(Child<QLabel>("NumberOfTaon")->text(), "9");
  EXPECT_EQ(dialog->DialogGridValues(), GridValues::Velocities);
  EXPECT_EQ(Cell(0, 0), "Velo");
  EXPECT_EQ(Text("EditFirstSlot2"), "12");
}

}  // namespace
}  // namespace orbenza::testing
