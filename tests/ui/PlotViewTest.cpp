// How a plot's linear axes take a new range: to nice numbers at once, or,
// for the plots that follow a run, kept while the values fit and fill half.

#include <QChart>
#include <QSignalSpy>
#include <QValueAxis>
#include <gtest/gtest.h>

#include "ui/PlotView.h"

namespace orbenza::testing {
namespace {

struct Range {
  double Low, High;
};

QValueAxis* Axis(PlotView& view, Qt::Orientation orientation) {
  const QList<QAbstractAxis*> axes = view.chart()->axes(orientation);
  return axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.front());
}

struct FitCase {
  const char* what;
  PlotView::Fit fit;
  Range next;
  bool kept;
};

// After a first range of 0..1000 (which nice numbers leave as it is).
constexpr FitCase kCases[] = {
    {"tight, within", PlotView::Fit::Tight, {0, 600}, false},
    {"follow, within and more than half", PlotView::Fit::Follow, {0, 900}, true},
    {"follow, exactly half", PlotView::Fit::Follow, {200, 700}, true},
    {"follow, under half", PlotView::Fit::Follow, {0, 300}, false},
    {"follow, beyond the end", PlotView::Fit::Follow, {0, 1200}, false},
    {"follow, before the start", PlotView::Fit::Follow, {-50, 900}, false},
};

TEST(PlotView, FollowingAxesKeepTheirRangeWhileTheValuesFitAndFillHalfOfIt) {
  for (const FitCase& c : kCases) {
    SCOPED_TRACE(c.what);
    PlotView view("plot", "step");
    view.SetX(0, 1000, false);
    QValueAxis* x = Axis(view, Qt::Horizontal);
    ASSERT_NE(x, nullptr);
    const double first = x->max();
    view.SetX(c.next.Low, c.next.High, false, c.fit);
    EXPECT_EQ(x, Axis(view, Qt::Horizontal)) << "the axis is kept, only its range changes";
    if (c.kept) {
      EXPECT_EQ(x->min(), 0);
      EXPECT_EQ(x->max(), first);
    } else {
      EXPECT_LE(x->min(), c.next.Low);
      EXPECT_GE(x->max(), c.next.High);
      EXPECT_TRUE(x->min() != 0 || x->max() != first);
    }
  }
}

TEST(PlotView, AxesTakeQtsNiceRangeAndTicksInOneChangeOfTheRange) {
  const Range cases[] = {{0, 1000}, {0, 1237}, {-0.013, 0.166}, {0.8999956, 0.9000001},
                         {-7.5e-6, 1.2e-6}, {3, 3.5}, {-250, -40}};
  for (const Range& c : cases) {
    SCOPED_TRACE(c.Low);
    // What the axes showed before: Qt's own nice numbers on a new axis.
    QValueAxis reference;
    reference.setRange(c.Low, c.High);
    reference.applyNiceNumbers();
    PlotView view("plot", "step");
    QValueAxis* x = Axis(view, Qt::Horizontal);
    ASSERT_NE(x, nullptr);
    QSignalSpy changes(x, &QValueAxis::rangeChanged);
    view.SetX(c.Low, c.High, false);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_DOUBLE_EQ(x->min(), reference.min());
    EXPECT_DOUBLE_EQ(x->max(), reference.max());
    EXPECT_EQ(x->tickCount(), reference.tickCount());
  }
}

TEST(PlotView, AFollowingXAxisThatMovesLeavesRoomForTheRunToGrow) {
  PlotView view("plot", "step");
  view.SetX(0, 1000, false);
  QValueAxis* x = Axis(view, Qt::Horizontal);
  ASSERT_NE(x, nullptr);
  view.SetX(0, 1200, false, PlotView::Fit::Follow);
  const double moved = x->max();
  EXPECT_GE(moved, 1200 * (1 + PlotView::kFollowRoomX));
  // The next steps fit in the room: the labels stay as they are.
  view.SetX(0, 2300, false, PlotView::Fit::Follow);
  EXPECT_EQ(x->max(), moved);
  EXPECT_EQ(x->min(), 0);
  view.SetX(0, moved + 1, false, PlotView::Fit::Follow);
  EXPECT_GT(x->max(), moved + 1);
}

TEST(PlotView, AFollowingYAxisKeepsItsRangeWhileTheValuesBarelyMove) {
  // Energies of a settled run: nice numbers and the room to grow make the axis
  // more than twice as wide as the values.
  PlotView view("plot", "step");
  view.SetLinearY(-0.0054827756823801563, 0.15750135982342783, QString(), PlotView::Fit::Follow);
  QValueAxis* y = Axis(view, Qt::Vertical);
  ASSERT_NE(y, nullptr);
  ASSERT_GT(y->max() - y->min(), 2 * (0.15750135982342783 + 0.0054827756823801563));
  QSignalSpy changes(y, &QValueAxis::rangeChanged);
  view.SetLinearY(-0.0054829345256040274, 0.15750145702418014, QString(), PlotView::Fit::Follow);
  view.SetLinearY(-0.0054830842824917002, 0.15750154866508329, QString(), PlotView::Fit::Follow);
  EXPECT_EQ(changes.count(), 0);
}

TEST(PlotView, FollowingYAxisGrowsWithTheValuesAndKeepsItsTitle) {
  PlotView view("plot", "step");
  view.SetLinearY(-1, 1, "energy", PlotView::Fit::Follow);
  QValueAxis* y = Axis(view, Qt::Vertical);
  ASSERT_NE(y, nullptr);
  const Range first{y->min(), y->max()};
  view.SetLinearY(-1.8, 0.2, "energy", PlotView::Fit::Follow);
  EXPECT_EQ(y->min(), first.Low);
  EXPECT_EQ(y->max(), first.High);
  view.SetLinearY(-1.8, 0.2, "total", PlotView::Fit::Follow);
  EXPECT_EQ(y->titleText(), "total");
  view.SetLinearY(-1, 5, "total", PlotView::Fit::Follow);
  EXPECT_GE(y->max(), 5 + 6 * PlotView::kFollowRoomY);
  EXPECT_LE(y->min(), -1 - 6 * PlotView::kFollowRoomY);
}

}  // namespace
}  // namespace orbenza::testing
