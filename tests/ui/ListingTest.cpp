// The listing grid: headings, rows and number text in both separators.

#include <QAbstractButton>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include "support/FormFixture.h"
#include "ui/CommentText.h"

namespace orbenza::testing {
namespace {

// Checks how the simulation state becomes grid text, and how comment text is turned into lines and
// back. The tests change the state, call FillListing and read the cells by row and column, since
// the grid shows a changed state only after a refill. A double click switches the last three
// columns between positions and velocities and refreshes them without a separate refill. The
// number cases run the same path under a point and a comma locale.
struct NumberCase {
  const char* locale;
  int column;
  Extended value;
  const char* text;
};

class ListingNumbers : public FormFixture, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(ListingNumbers, UseTheSeparatorOfTheLocale) {
  const NumberCase c = GetParam();
  // The default locale is set before Create, so the form is built and filled under the separator
  // of the case.
  QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
  Create();
  PutParticle(state, 1, 0, 0, 0);
  // Indexed by grid column. Column 0 holds the row label and has no number behind it, so a case
  // must use columns 1 to 8; 0 would write through the null pointer.
  Extended* columns[] = {nullptr,           &state.Table.A[1], &state.Table.B[1],
                         &state.Table.C[1], &state.Table.D[1], &state.Table.F[1],
                         &state.Table.X[1], &state.Table.Y[1], &state.Table.Z[1]};
  *columns[c.column] = c.value;
  form->FillListing();
  EXPECT_EQ(Listing().CellText(1, c.column), c.text);
}

// The small values straddle the change to exponent form: 0.0001 stays decimal, 0.00001 becomes
// 1E-5.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListingNumbers,
    ::testing::Values(NumberCase{"C", 1, 0.01L, "0.01"}, NumberCase{"C", 2, 0.0001L, "0.0001"},
                      NumberCase{"C", 3, 0.00001L, "1E-5"},
                      NumberCase{"C", 4, 1234567.5L, "1234567.5"},
                      NumberCase{"C", 5, 1e15L, "1E15"}, NumberCase{"C", 6, -2.5L, "-2.5"},
                      NumberCase{"C", 7, 0, "0"}, NumberCase{"de_DE", 1, 0.01L, "0,01"},
                      NumberCase{"de_DE", 8, -2.5L, "-2,5"}),
    [](const auto& info) {
      // Test names must be unique within the suite, so two cases may not share both locale and
      // column.
      return std::string(info.param.locale[0] == 'C' ? "Point" : "Comma") + "Column" +
             std::to_string(info.param.column);
    });

class ListingTest : public FormFixture {};

TEST_F(ListingTest, HeadingsAndRowsFollowTheTable) {
  Create();
  PutParticle(state, 1, 1, 2, 3, 4, 5, 6);
  state.AnnEnabled = 1;
  form->FillListing();
  // Row 0 holds the headings as ordinary cells, followed by rows 1 to 60.
  EXPECT_EQ(Listing().rowCount(), 61);
  EXPECT_EQ(Listing().columnCount(), 9);
  EXPECT_EQ(Listing().CellText(0, 0), "=A= true");
  const QStringList positions{"A", "B", "C", "D", "F", "X", "Y", "Z"};
  for (int column = 1; column <= 8; ++column)
    EXPECT_EQ(Listing().CellText(0, column), positions[column - 1]);
  EXPECT_EQ(Listing().CellText(1, 6), "1");
  EXPECT_EQ(Listing().CellText(60, 0), "60");
  // No particle was put in row 2, so its cells are blank rather than "0".
  for (int column = 1; column <= 8; ++column) EXPECT_EQ(Listing().CellText(2, column), "");
  EXPECT_FALSE(Listing().flags(Listing().index(1, 1)).testFlag(Qt::ItemIsEditable));

  form->DavezTableDblClick();
  EXPECT_EQ(form->ListingValues(), GridValues::Velocities);
  EXPECT_EQ(Listing().CellText(0, 6), "u(x)");
  EXPECT_EQ(Listing().CellText(0, 8), "u(z)");
  EXPECT_EQ(Listing().CellText(1, 6), "4");
  form->DavezTableDblClick();
  EXPECT_EQ(Listing().CellText(0, 6), "X");
  EXPECT_EQ(Listing().CellText(1, 8), "3");

  // The corner text follows this flag, but only once the listing is filled again.
  state.AnnEnabled = 0;
  form->FillListing();
  EXPECT_EQ(Listing().CellText(0, 0), "=A= false");
}

// Where a double click lands on the grid and whether it switches the listing:
// anywhere on the cells and the headings, the corner cell included, but not on
// the scroll bars, which belong to the grid's frame.
TEST_F(ListingTest, DoubleClickOnTheGridSwitchesPositionsAndVelocities) {
  Create();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  auto* table = Child<ListingTable>("DavezTable");
  // The places share one form, so each click starts from the view the last one left: velocities
  // after the cell, positions after the column heading, and so on.
  const struct {
    const char* place;
    QWidget* widget;
    bool switches;
  } places[] = {
      {"cell", table->viewport(), true},
      {"column heading", table->horizontalHeader()->viewport(), true},
      {"row heading", table->verticalHeader()->viewport(), true},
      {"corner cell", table->findChild<QAbstractButton*>(), true},
      {"scroll bar", table->horizontalScrollBar(), false},
  };
  for (const auto& place : places) {
    SCOPED_TRACE(place.place);
    ASSERT_NE(place.widget, nullptr);
    const GridValues before = form->ListingValues();
    QTest::mouseDClick(place.widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(form->ListingValues(), place.switches ? OtherGridValues(before) : before);
    EXPECT_EQ(Listing().CellText(0, 6), form->ListingValues() == GridValues::Velocities ? "u(x)" : "X");
  }
}

TEST(CommentText, DecodesUtf8OrLatin1AndEncodesUtf8) {
  // The two bytes c3 a9 are valid UTF-8 for one letter; the lone e9 in the next check is not, and
  // is read as Latin-1.
  EXPECT_EQ(DecodeCommentLines({"Caf\xc3\xa9", "x"}), QString::fromUtf8("Caf\u00e9\nx"));
  EXPECT_EQ(DecodeCommentLines({"Caf\xe9"}), QString::fromUtf8("Caf\u00e9"));
  EXPECT_EQ(DecodeCommentLines({}), "");
  // The carriage return is dropped, and the final line break yields a last empty line.
  EXPECT_EQ(EncodeCommentLines(QString::fromUtf8("a\u00e9\r\nb\n")),
            (std::vector<std::string>{"a\xc3\xa9", "b", ""}));
  // Empty text gives no lines at all, not one empty line.
  EXPECT_TRUE(EncodeCommentLines("").empty());
}

}  // namespace
}  // namespace orbenza::testing
