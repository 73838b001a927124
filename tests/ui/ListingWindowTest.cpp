// View > "Listing Window": 60 rows, every value side by side in full, refilled
// as the listing is, paced during a run.

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>

#include "state/NumberText.h"
#include "support/FormFixture.h"
#include "ui/ListingWindow.h"
#include "ui/SlotGridView.h"

namespace orbenza::testing {
namespace {

class ListingWindowTest : public FormFixture {
 protected:
  void StartWithTwo() {
    CreateWith("two.orbz", [](SimulationState& s) {
      PutParticle(s, 1, 0.5L, -2, 1234567.5L, 1, 0.00001L, -1e20L);
      PutParticle(s, 60, 1, 2, 3, 4, 5, 6);
      s.Table.A[60] = -1.0L / 3;
      s.AnnEnabled = 1;
    });
  }
  ListingWindow* Open() {
    Action("ListingWindow1")->trigger();
    return form->ListingWin();
  }
  // Column 0..10: A .. u(z).
  static QString Text(const ListingWindow& window, int slot, int column) {
    return window.Model().CellText(slot, column + 1);
  }
  // Every column is wider than each text in it (heading and 60 slots).
  static void ExpectColumnsFitTheirContent(const ListingWindow& window) {
    const QTableView* table = window.Grid();
    const QFontMetrics metrics = table->fontMetrics();
    for (int c = 1; c < 12; ++c) {
      int widest = metrics.horizontalAdvance(window.Model().headerData(c, Qt::Horizontal).toString());
      for (int slot = 1; slot <= 60; ++slot)
        widest = std::max(widest, metrics.horizontalAdvance(window.Model().CellText(slot, c)));
      EXPECT_GT(table->columnWidth(c), widest) << "column " << c;
    }
  }
};

TEST_F(ListingWindowTest, ShowsSixtyRowsWithPositionsAndVelocitiesSideBySide) {
  StartWithTwo();
  ListingWindow* window = Open();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "Listing");
  const SlotGridModel& model = window->Model();
  EXPECT_EQ(model.rowCount(), 61);  // the heading row and the 60 slots
  EXPECT_EQ(model.columnCount(), 12);
  QStringList headings;
  for (int c = 1; c < 12; ++c) headings << model.headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(headings, (QStringList{"A", "B", "C", "D", "F", "X", "Y", "Z", "u(x)", "u(y)", "u(z)"}));
  EXPECT_EQ(model.headerData(1, Qt::Vertical).toString(), "1");
  EXPECT_EQ(model.headerData(60, Qt::Vertical).toString(), "60");

  const QStringList slot1 = {"1", "1", "1", "1", "1", "0.5", "-2", "1234567.5", "1", "1E-5", "-1E20"};
  for (int c = 0; c < 11; ++c) EXPECT_EQ(Text(*window, 1, c), slot1[c]) << c;
  EXPECT_EQ(Text(*window, 60, 0).toStdString(), FormatNumber(-1.0L / 3, '.'));
  EXPECT_EQ(Text(*window, 60, 10), "6");
  for (int c = 0; c < 11; ++c) EXPECT_EQ(Text(*window, 2, c), "") << c;
  EXPECT_EQ(model.CellText(0, 0), "=A= true");

  // The numbers in full: every column is wider than the widest text it holds,
  // and a column of short numbers is narrow.
  ExpectColumnsFitTheirContent(*window);
  QTableView* table = window->Grid();
  EXPECT_LT(table->columnWidth(2), table->columnWidth(1));  // B holds "1", A "-0.333..."
  EXPECT_LT(table->columnWidth(2), table->columnWidth(8));  // Z holds "1234567.5"
  EXPECT_LE(window->width(), window->ContentWidth());
}

// A table of the longest numbers: wider than the screen. The window opens
// within the screen's free area and scrolls; each column still shows its
// numbers in full, and follows them when a step changes them.
TEST_F(ListingWindowTest, OpensWithinTheScreenWithColumnsSizedToTheirContent) {
  CreateWith("wide.orbz", [](SimulationState& s) {
    for (int slot = 1; slot <= 60; ++slot) {
      PutParticle(s, slot, slot, -1e-4000L / 3 * slot, 0, -1e-4000L / 7, -2e-4000L / 7,
                  slot == 1 ? 1.0L / 3 : 0);
      s.Table.A[slot] = -1.0L / 3;
    }
  });
  ListingWindow* window = Open();
  ASSERT_NE(window, nullptr);
  const QRect free = window->screen()->availableGeometry();
  ASSERT_GT(window->ContentWidth(), free.width());
  EXPECT_TRUE(free.contains(window->frameGeometry()))
      << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
      << window->frameGeometry().width() << "x" << window->frameGeometry().height() << " in "
      << free.width() << "x" << free.height();
  ExpectColumnsFitTheirContent(*window);

  // Slot 1 moves off Z = 0 to a long number: the column widens with the step.
  const int before = window->Grid()->columnWidth(8);
  Action("Step1")->trigger();
  EXPECT_TRUE(prompts.Errors.isEmpty());
  EXPECT_GT(window->Grid()->columnWidth(8), before);
  ExpectColumnsFitTheirContent(*window);
}

TEST_F(ListingWindowTest, IsRefilledAsTheListingIsAndPacedDuringARun) {
  StartWithTwo();
  ListingWindow* window = Open();
  Action("Step1")->trigger();
  EXPECT_EQ(Text(*window, 1, 5).toStdString(), FormatNumber(state.Table.X[1], '.'));

  // During a run the window keeps up at display rate; after it, it shows the end.
  form->SetAfterStepObserver([&] {
    if (state.TimeCounter == 30) QTimer::singleShot(0, Child<QPushButton>("Go"), &QPushButton::click);
  });
  Child<QPushButton>("Go")->click();
  EXPECT_EQ(state.TimeCounter, 30);
  EXPECT_EQ(Text(*window, 1, 5).toStdString(), FormatNumber(state.Table.X[1], '.'));
  EXPECT_EQ(Text(*window, 1, 8).toStdString(), FormatNumber(state.Table.Ux[1], '.'));

  // "Show Listing" cleared: neither the listing nor the window follow the run.
  Child<QCheckBox>("ShowList")->setChecked(false);
  const QString before = Text(*window, 1, 5);
  form->SetAfterStepObserver([&] {
    if (state.TimeCounter == 33) QTimer::singleShot(0, Child<QPushButton>("Go"), &QPushButton::click);
  });
  Child<QPushButton>("Go")->click();
  EXPECT_EQ(Text(*window, 1, 5), before);
  EXPECT_EQ(Text(*window, 1, 5), Listing().CellText(1, 6));
}

TEST_F(ListingWindowTest, AHiddenWindowShowsTheStateWhenOpenedAgain) {
  StartWithTwo();
  ListingWindow* window = Open();
  window->hide();
  Action("Step1")->trigger();
  Action("Step1")->trigger();
  EXPECT_NE(Text(*window, 1, 5).toStdString(), FormatNumber(state.Table.X[1], '.'));
  Open();
  EXPECT_EQ(form->ListingWin(), window);
  EXPECT_EQ(Text(*window, 1, 5).toStdString(), FormatNumber(state.Table.X[1], '.'));
}

// The README's picture of the window: written where ORBENZA_SCREENSHOT_DIR says.
TEST_F(ListingWindowTest, PictureShowsTheRows) {
  CreateWith("ring.orbz", [](SimulationState& s) {
    for (int slot = 1; slot <= 24; ++slot)
      PutParticle(s, slot, slot * 0.125L, -slot / 7.0L, slot * slot / 100.0L, 0.01L * slot, 0, -0.5L);
    for (int slot = 1; slot <= 24; ++slot) {
      s.Table.C[slot] = 5;
      s.Table.D[slot] = 10;
      s.Table.F[slot] = 15;
    }
    s.Table.Present[5] = 0;
  });
  ListingWindow* window = Open();
  // Wide enough for all eleven columns; twenty rows high.
  window->resize(window->ContentWidth(), 440);
  const QImage picture = window->grab().toImage();
  QTableView* table = window->Grid();
  // Dark pixels (text) in the cell of `slot` and column 0..10 in the picture.
  const auto inked = [&](int slot, int column) {
    const QRect cell = table->visualRect(window->Model().index(slot, column + 1))
                           .intersected(table->viewport()->rect());
    EXPECT_FALSE(cell.isEmpty()) << slot << "," << column;
    const QPoint origin = table->viewport()->mapTo(window, cell.topLeft());
    int count = 0;
    for (int y = 0; y < cell.height(); ++y)
      for (int x = 0; x < cell.width(); ++x)
        if (qGray(picture.pixel(origin + QPoint(x, y))) < 128) ++count;
    return count;
  };
  EXPECT_GT(inked(1, 5), 0);    // slot 1's X
  EXPECT_GT(inked(12, 10), 0);  // slot 12's u(z), in the last column
  EXPECT_EQ(inked(5, 5), 0);    // slot 5 is empty
  const QByteArray folder = qgetenv("ORBENZA_SCREENSHOT_DIR");
  if (!folder.isEmpty()) {
    EXPECT_TRUE(picture.save(QString::fromLocal8Bit(folder) + "/listing-window.png"));
  }
}

}  // namespace
}  // namespace orbenza::testing
