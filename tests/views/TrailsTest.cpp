// Trails: sampled every K steps, capped in length, dropped with their slot,
// drawn under the dots in model coordinates so they turn with the view.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "support/PixelSurface.h"
#include "support/ViewSetup.h"
#include "views/Pictures.h"
#include "views/Trails.h"

namespace orbenza {
namespace {

using testing::PixelSurface;

constexpr int kW = 400, kH = 300;  // centre (200, 150); Scale 120: 60 pixels a unit

class TrailsTest : public ::testing::Test {
 protected:
  TrailsTest() {
    state_.Trails.SetSettings({1, 10});
    state_.View.ShowTrails = true;
  }

  // Slot `slot` present at (x, y, z), in both the positions and the draw copies.
  void MoveTo(int slot, Extended x, Extended y, Extended z) {
    ParticleTable& t = state_.Table;
    t.Present[slot] = 1;
    t.X[slot] = t.DrawX[slot] = x;
    t.Y[slot] = t.DrawY[slot] = y;
    t.Z[slot] = t.DrawZ[slot] = z;
  }

  SimulationState state_ = testing::StartedState(kW, kH);
  PixelSurface surface_{kW, kH};
};

struct SampleCase {
  TrailSettings Settings;
  int Steps;
  std::vector<Extended> Xs;  // the samples kept, oldest first (slot at x = step)
};

class TrailSampling : public TrailsTest, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(TrailSampling, KeepsEveryKthStepUpToTheLength) {
  const SampleCase& c = GetParam();
  TrailStore trails;
  trails.SetSettings(c.Settings);
  for (int step = 1; step <= c.Steps; ++step) {
    MoveTo(4, step, 0, 0);
    SampleTrails(trails, state_, step);
  }
  const std::vector<TrailStore::Point> points = trails.Of(4);
  ASSERT_EQ(points.size(), c.Xs.size());
  for (std::size_t n = 0; n < points.size(); ++n) EXPECT_EQ(points[n].X, c.Xs[n]) << n;
  EXPECT_TRUE(trails.Of(5).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrailSampling,
    ::testing::Values(SampleCase{{1, 10}, 4, {1, 2, 3, 4}}, SampleCase{{3, 10}, 10, {3, 6, 9}},
                    SampleCase{{2, 3}, 11, {6, 8, 10}}, SampleCase{{1, 1}, 5, {5}},
                    SampleCase{{0, 0}, 2, {2}}));  // values below 1 count as 1

TEST_F(TrailsTest, AnAbsentSlotLosesItsTrailAndNewSettingsClearAll) {
  TrailStore trails;
  trails.SetSettings({1, 10});
  MoveTo(1, 0, 0, 0);
  MoveTo(2, 1, 0, 0);
  SampleTrails(trails, state_, 1);
  state_.Table.Present[2] = 0;  // annihilated
  SampleTrails(trails, state_, 2);
  EXPECT_EQ(trails.Of(1).size(), 2u);
  EXPECT_TRUE(trails.Of(2).empty());
  state_.Table.Present[2] = 1;
  SampleTrails(trails, state_, 3);
  EXPECT_EQ(trails.Of(2).size(), 1u);  // starts afresh

  trails.SetSettings({2, 5});
  EXPECT_TRUE(trails.Empty());
  EXPECT_EQ(trails.Settings(), (TrailSettings{2, 5}));
}

TEST_F(TrailsTest, FollowsTheSlotAndFadesTowardsItsOldestSample) {
  for (int step = 0; step <= 2; ++step) {  // x = 0, 0.5, 1: pixels 200, 230, 260
    MoveTo(7, step * 0.5L, 0, 0);
    SampleTrails(state_.Trails, state_, step);
  }
  DrawParticles(state_, surface_, true);
  EXPECT_EQ(surface_.Pixel(260, 150), kRed);  // the dot on top of the newest end
  const Rgb oldest = surface_.Pixel(205, 150), newer = surface_.Pixel(240, 150);
  EXPECT_GT(oldest.R, 0);
  EXPECT_LT(oldest.R, newer.R);
  EXPECT_LT(newer.R, 255);
  EXPECT_EQ(oldest.G, 0);
  EXPECT_EQ(surface_.Pixel(230, 151), kBlack);  // one pixel wide
  EXPECT_EQ(surface_.Pixel(199, 150), kBlack);  // nothing before the oldest sample

  // With trails off the same state draws the dot alone.
  state_.View.ShowTrails = false;
  PixelSurface plain(kW, kH);
  DrawParticles(state_, plain, true);
  EXPECT_EQ(plain.Count(kBlack), kW * kH - 4);
}

TEST_F(TrailsTest, TurnsWithTheViewOrientation) {
  MoveTo(3, 0, 0, 0);
  SampleTrails(state_.Trails, state_, 1);
  MoveTo(3, 1, 0, 0);
  SampleTrails(state_.Trails, state_, 2);
  // A quarter turn about the depth axis: x is drawn upwards, (1, 0, 0) 60 pixels above the centre.
  state_.View.Orientation.Psi = std::acos(-1.0L) / 2;
  DrawParticles(state_, surface_, true);
  EXPECT_EQ(state_.Table.ScreenX[3], 200);
  EXPECT_EQ(state_.Table.ScreenY[3], 90);
  for (int y = 95; y <= 150; y += 11) EXPECT_NE(surface_.Pixel(200, y), kBlack) << y;
  EXPECT_EQ(surface_.Pixel(230, 150), kBlack);  // nothing left where x used to be drawn
}

TEST_F(TrailsTest, AreNotDrawnForAbsentSlots) {
  MoveTo(9, 0, 0, 0);
  SampleTrails(state_.Trails, state_, 1);
  MoveTo(9, 1, 0, 0);
  state_.Table.Present[9] = 0;  // gone since the last sample, trail not yet dropped
  DrawParticles(state_, surface_, true);
  EXPECT_EQ(surface_.Count(kBlack), kW * kH);
}

// The picture of a trail whose earlier pixels are kept equals the one drawn
// with every sample projected anew, whatever happens between two drawings.
TEST_F(TrailsTest, KeptPixelsDrawWhatProjectingEverySampleAnewDraws) {
  state_.Trails.SetSettings({1, 7});  // short: the oldest samples go while drawing
  struct Change {
    const char* what;
    std::function<void(SimulationState&)> apply;
  };
  const Change changes[] = {
      {"nothing", [](SimulationState&) {}},
      {"turned", [](SimulationState& s) { s.View.Orientation.Teta += 0.3L; }},
      {"zoomed", [](SimulationState& s) { s.View.Scale *= 1.5L; }},
      {"panned", [](SimulationState& s) { s.View.ShiftX += 7; }},
      {"re-centred", [](SimulationState& s) { s.View.CentreY -= 11; }},
      {"slot 3 gone", [](SimulationState& s) { s.Table.Present[3] = 0; }},
      {"slot 3 back", [](SimulationState& s) { s.Table.Present[3] = 1; }},
      {"following the centre", [](SimulationState& s) { s.View.FollowCentre = true; }},
      {"far off the screen", [](SimulationState& s) { s.View.Scale = 1e30L; }},
      {"back", [](SimulationState& s) {
         s.View.Scale = 120;
         s.View.FollowCentre = false;
         s.View.ShiftX = s.View.ShiftY = 0;
       }},
  };
  int step = 0;
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    for (int more = 0; more < 3; ++more, ++step) {
      // Slot 1 circles quickly, slot 5 takes about two samples a pixel and
      // slot 3 crawls (all its samples on one pixel).
      MoveTo(1, std::cos(step * 0.4L), std::sin(step * 0.4L), step * 0.05L);
      MoveTo(5, 0.5L + step * 0.01L, 0.2L, -0.3L);
      if (state_.Table.Present[3] || step == 0) MoveTo(3, -1 + step * 0.001L, 0, 0.5L);
      change.apply(state_);
      SampleTrails(state_.Trails, state_, step);

      SimulationState afresh = state_;
      afresh.Trails = TrailStore();
      afresh.Trails.SetSettings(state_.Trails.Settings());
      for (int slot : {1, 3, 5})
        for (const TrailStore::Point& p : state_.Trails.Of(slot)) afresh.Trails.Append(slot, p);
      PixelSurface expected(kW, kH);
      DrawParticles(afresh, expected, true);
      const std::int64_t writesBefore = surface_.PixelWrites();
      DrawParticles(state_, surface_, true);
      ASSERT_TRUE(surface_ == expected) << "step " << step;
      // Not one pixel more is written, not even a black one over the black.
      ASSERT_EQ(surface_.PixelWrites() - writesBefore, expected.PixelWrites()) << "step " << step;
    }
  }
  EXPECT_GT(surface_.Count(kBlack), 0);
  EXPECT_LT(surface_.Count(kBlack), kW * kH - 8);  // trails drawn, not just the dots
}

TEST(Faded, ScalesEveryChannel) {
  EXPECT_EQ(Faded(kYellow, 1, 2), (Rgb{127, 127, 0}));
  EXPECT_EQ(Faded(kLime, 3, 3), kLime);
  EXPECT_EQ(Faded(kWhite, 1, 255), (Rgb{1, 1, 1}));
}

}  // namespace
}  // namespace orbenza
