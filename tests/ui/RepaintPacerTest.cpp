// Pacing of repaints: at once when unpaced, joined within the interval when paced.

#include <gtest/gtest.h>

#include <QTest>

#include "ui/RepaintPacer.h"

namespace orbenza::testing {
namespace {

constexpr int kHour = 3600 * 1000;

TEST(RepaintPacer, PacedRequestsWithinTheIntervalAreJoinedUntilFlushed) {
  int repaints = 0;
  RepaintPacer pacer([&] { ++repaints; }, kHour);
  pacer.Request();
  pacer.Request();
  EXPECT_EQ(repaints, 2);  // unpaced: every request at once

  pacer.SetPaced(true);
  pacer.Request();
  pacer.Request();
  pacer.Request();
  EXPECT_EQ(repaints, 2);
  EXPECT_TRUE(pacer.Pending());
  pacer.Flush();
  EXPECT_EQ(repaints, 3);
  EXPECT_FALSE(pacer.Pending());
  pacer.Flush();
  EXPECT_EQ(repaints, 3);

  pacer.Request();
  EXPECT_EQ(repaints, 3);
  pacer.SetPaced(false);  // the end of pacing shows what waits
  EXPECT_EQ(repaints, 4);
  EXPECT_FALSE(pacer.Pending());
  pacer.Request();
  EXPECT_EQ(repaints, 5);
}

TEST(RepaintPacer, FirstPacedRequestRepaintsAtOnce) {
  int repaints = 0;
  RepaintPacer pacer([&] { ++repaints; }, kHour);
  pacer.SetPaced(true);
  pacer.Request();
  EXPECT_EQ(repaints, 1);
  EXPECT_FALSE(pacer.Pending());
}

TEST(RepaintPacer, WaitingRequestIsRepaintedOnceTheIntervalHasPassed) {
  int repaints = 0;
  RepaintPacer pacer([&] { ++repaints; }, 20);
  pacer.SetPaced(true);
  pacer.Request();
  pacer.Request();
  pacer.Request();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !pacer.Pending(); }, 10000));
  EXPECT_EQ(repaints, 2);
}

// A repaint that took 2 s makes the next paced one wait at least 10 s; a
// flush or the end of pacing still shows it at once.
TEST(RepaintPacer, ACostlyRepaintStretchesTheInterval) {
  int repaints = 0;
  RepaintPacer pacer([&] { ++repaints; }, 20);
  pacer.SetPaced(true);
  pacer.Request();
  pacer.NoteRepaintCost(2000);
  pacer.Request();
  QTest::qWait(200);
  EXPECT_EQ(repaints, 1);
  EXPECT_TRUE(pacer.Pending());
  pacer.SetPaced(false);
  EXPECT_EQ(repaints, 2);

  pacer.NoteRepaintCost(0);  // cheap again: the plain interval
  pacer.SetPaced(true);
  pacer.Request();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !pacer.Pending(); }, 10000));
  EXPECT_EQ(repaints, 3);
}

}  // namespace
}  // namespace orbenza::testing
