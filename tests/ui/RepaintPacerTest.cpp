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

}  // namespace
}  // namespace orbenza::testing
