#include "views/PlotEnvelope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "views/StridedRows.h"

namespace orbenza {
namespace {

using Points = std::vector<std::pair<double, double>>;

Points AsPairs(const std::vector<PlotPoint>& points) {
  Points pairs;
  for (const PlotPoint& p : points) pairs.emplace_back(p.Step, p.Value);
  return pairs;
}

TEST(PlotEnvelopeTest, AShortRunGivesBackExactlyItsValues) {
  PlotEnvelope envelope(16);
  Points expected;
  for (int step = 5; step < 15; ++step) {
    const double value = std::sin(step) * 1e-300;
    envelope.Add(step, value);
    expected.emplace_back(step, value);
  }
  EXPECT_EQ(AsPairs(envelope.Reduce(100)), expected);
  EXPECT_EQ(envelope.FirstStep(), 5);
  EXPECT_EQ(envelope.LastStep(), 14);
}

// Four buckets: the steps 0..9 end in buckets of width 4, [0,3] [4,7] [8,9],
// each drawn from its minimum to its maximum because the values rise.
TEST(PlotEnvelopeTest, FullBucketsMergePairwiseAndDoubleTheirWidth) {
  PlotEnvelope envelope(4);
  for (int step = 0; step < 10; ++step) envelope.Add(step, step);
  EXPECT_EQ(envelope.BucketWidth(), 4);
  EXPECT_EQ(AsPairs(envelope.Reduce(10)), (Points{{0, 0}, {0, 3}, {4, 4}, {4, 7}, {8, 8}, {8, 9}}));
  // Two columns over ten steps: buckets starting at steps 0 and 4 fall in the first.
  EXPECT_EQ(AsPairs(envelope.Reduce(2)), (Points{{0, 0}, {0, 7}, {8, 8}, {8, 9}}));
}

TEST(PlotEnvelopeTest, AColumnIsDrawnInTheOrderItsValuesCame) {
  struct Case {
    const char* name;
    double sign;
    Points expected;
  } cases[] = {{"rising", 1, {{0, 0}, {0, 3}, {4, 4}, {4, 7}}},
               {"falling", -1, {{0, 0}, {0, -3}, {4, -4}, {4, -7}}}};
  for (const Case& c : cases) {
    PlotEnvelope envelope(2);
    for (int step = 0; step < 8; ++step) envelope.Add(step, c.sign * step);
    EXPECT_EQ(AsPairs(envelope.Reduce(8)), c.expected) << c.name;
  }
}

// A million steps of a slow wave with one spike and one dip: the reduced plot
// stays within two points per column and still shows both extremes.
TEST(PlotEnvelopeTest, ALongRunKeepsItsExtremesInBoundedColumns) {
  constexpr int kSteps = 1'000'000;
  constexpr int kColumns = 500;
  PlotEnvelope envelope(1024);
  for (int step = 0; step < kSteps; ++step) {
    double value = std::sin(step * 1e-5);
    if (step == 777'777) value = 50;
    if (step == 123'457) value = -40;
    envelope.Add(step, value);
  }
  const std::vector<PlotPoint> points = envelope.Reduce(kColumns);
  EXPECT_LE(points.size(), 2u * kColumns);
  EXPECT_GE(points.size(), static_cast<std::size_t>(kColumns));
  const auto [low, high] = std::minmax_element(
      points.begin(), points.end(),
      [](const PlotPoint& a, const PlotPoint& b) { return a.Value < b.Value; });
  EXPECT_EQ(high->Value, 50);
  EXPECT_EQ(low->Value, -40);
  EXPECT_LE(high->Step, 777'777);
  EXPECT_GT(high->Step, 777'777 - 2.0 * kSteps / kColumns);
  for (std::size_t k = 1; k < points.size(); ++k) EXPECT_LE(points[k - 1].Step, points[k].Step);
}

TEST(PlotEnvelopeTest, NaNsAreLeftOutAndClearStartsAgain) {
  PlotEnvelope envelope(8);
  envelope.Add(0, 1);
  envelope.Add(1, std::numeric_limits<double>::quiet_NaN());
  envelope.Add(2, std::numeric_limits<double>::infinity());
  EXPECT_EQ(AsPairs(envelope.Reduce(10)),
            (Points{{0, 1}, {2, std::numeric_limits<double>::infinity()}}));
  envelope.Clear();
  EXPECT_TRUE(envelope.Empty());
  EXPECT_TRUE(envelope.Reduce(10).empty());
  envelope.Add(40, 3);
  EXPECT_EQ(AsPairs(envelope.Reduce(10)), (Points{{40, 3}}));
  EXPECT_EQ(envelope.BucketWidth(), 1);
}

std::vector<std::int64_t> KeptSteps(const StridedRows<int>& rows) {
  std::vector<std::int64_t> steps;
  for (const auto& [step, row] : rows.Rows()) {
    EXPECT_EQ(row, step * 10);
    steps.push_back(step);
  }
  return steps;
}

// With room for four rows the record of steps s0..s0+9 holds what a batch run
// with --every 4 writes, s0, s0+4, s0+8; the latest row is the last step's.
TEST(StridedRowsTest, KeepsTheRowsOfTheDoubledStrideAndTheLatestRow) {
  for (const std::int64_t start : {0, 1000}) {
    StridedRows<int> rows(4);
    for (std::int64_t step = start; step < start + 10; ++step)
      rows.Add(step, static_cast<int>(step * 10));
    EXPECT_EQ(rows.Stride(), 4);
    EXPECT_EQ(KeptSteps(rows), (std::vector<std::int64_t>{start, start + 4, start + 8}));
    ASSERT_TRUE(rows.Latest().has_value());
    EXPECT_EQ(rows.Latest()->first, start + 9);
    EXPECT_EQ(rows.Latest()->second, (start + 9) * 10);
  }
}

TEST(StridedRowsTest, KeepsEveryRowUntilFullAndNothingAfterClear) {
  StridedRows<int> rows(100);
  for (int step = 0; step < 100; ++step) rows.Add(step, step * 10);
  EXPECT_EQ(rows.Stride(), 1);
  EXPECT_EQ(rows.Rows().size(), 100u);
  rows.Clear();
  EXPECT_TRUE(rows.Empty());
  EXPECT_TRUE(rows.Rows().empty());
  rows.Add(7, 70);
  EXPECT_EQ(KeptSteps(rows), (std::vector<std::int64_t>{7}));
}

}  // namespace
}  // namespace orbenza
