// Large dots, Fit All and Follow Centre of Mass in the particle view.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "support/PixelSurface.h"
#include "support/ViewSetup.h"
#include "views/Framing.h"
#include "views/Pictures.h"

namespace orbenza {
namespace {

using testing::PixelSurface;

constexpr int kW = 400, kH = 300;  // centre (200, 150)

struct Point {
  Extended X, Y, Z;
};

class Framing : public ::testing::Test {
 protected:
  // Sets the presence byte and the Draw coordinates, which the drawing reads; X, Y, Z and the
  // parameters stay as StartedState left them.
  void Place(int slot, Point p) {
    state_.Table.Present[slot] = 1;
    state_.Table.DrawX[slot] = p.X;
    state_.Table.DrawY[slot] = p.Y;
    state_.Table.DrawZ[slot] = p.Z;
  }
  // The bounding box of every pixel that is not black, and how many there are.
  struct Box {
    // The sides start inside out, so the first pixel found sets all four; a black surface gives
    // Count 0 and Left above Right.
    int Left = kW, Top = kH, Right = -1, Bottom = -1, Count = 0;
  };
  Box Drawn() const {
    Box box;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        if (surface_.Pixel(x, y) == kBlack) continue;
        box.Left = std::min(box.Left, x);
        box.Right = std::max(box.Right, x);
        box.Top = std::min(box.Top, y);
        box.Bottom = std::max(box.Bottom, y);
        ++box.Count;
      }
    }
    return box;
  }

  SimulationState state_ = testing::StartedState(kW, kH);
  PixelSurface surface_{kW, kH};
};

TEST_F(Framing, LargeDotIsFourByFourAroundTheSmallOne) {
  Place(7, {0, 0, 0});
  state_.View.ShowNumbers = true;
  DrawParticles(state_, surface_, true);
  const Box small = Drawn();
  // Numbers are on, yet the count is that of the dot alone: PixelSurface records a text without
  // painting pixels for it.
  EXPECT_EQ(small.Count, 4);
  EXPECT_EQ(surface_.Texts().at(0).X, 202);

  state_.View.LargeDots = true;
  DrawParticles(state_, surface_, true);
  const Box large = Drawn();
  EXPECT_EQ(large.Count, 16);
  EXPECT_EQ(large.Left, 199);
  EXPECT_EQ(large.Top, 149);
  EXPECT_EQ(large.Right, 202);
  EXPECT_EQ(large.Bottom, 152);
  for (int y = 149; y <= 152; ++y)
    for (int x = 199; x <= 202; ++x) EXPECT_EQ(surface_.Pixel(x, y), kRed);
  // The number starts beside the large dot, not on it.
  EXPECT_EQ(surface_.Texts().back().X, 203);
  // The surface keeps the texts of both drawings, so back() belongs to the large picture and at(0)
  // to the small one.
  EXPECT_EQ(surface_.Texts().back().Y, 153);

  // Back to small: the picture is the first one again.
  PixelSurface before{kW, kH};
  state_.View.LargeDots = false;
  state_.View.ShowNumbers = false;
  DrawParticles(state_, before, true);
  EXPECT_EQ(Drawn().Count, 16);  // surface_ still holds the large picture
  DrawParticles(state_, surface_, true);
  // `before` had nothing drawn on it earlier, so equality shows that the redraw leaves none of the
  // large dot's 12 extra pixels behind.
  EXPECT_TRUE(surface_ == before);
}

// Points to fit and the view FitAll finds: Orientation has to survive the call, StartScale may be
// replaced.
struct FitCase {
  const char* Name;
  std::vector<Point> Points;
  AngleSet Orientation;
  Extended StartScale;
  bool Large;
};

TEST_F(Framing, FitAllPutsEveryDotInsideTheMargins) {
  const FitCase cases[] = {
      {"far off to the right", {{50, 0, 1}, {70, 0, -1}, {60, 0, 0}}, {}, 120, false},
      {"tall and thin", {{0, 0, -200}, {0.5L, 0, 300}}, {}, 120, false},
      {"wide, large dots", {{-1000, 0, 0}, {1000, 0, 1}}, {}, 120, true},
      {"turned", {{1, 2, 3}, {-4, 5, -6}, {7, -8, 9}}, {0.3L, 1.1L, -0.7L}, 120, false},
      {"turned over by a negative scale", {{0, 0, 0}, {1, 0, 1}}, {}, -50, false},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.Name);
    state_ = testing::StartedState(kW, kH);
    state_.View.Orientation = c.Orientation;
    state_.View.Scale = c.StartScale;
    state_.View.LargeDots = c.Large;
    // Slots 1, 3, 5 and so on, with gaps, so a fit that took the first slots in a row would miss
    // points.
    for (std::size_t n = 0; n < c.Points.size(); ++n) Place(static_cast<int>(2 * n + 1), c.Points[n]);
    ASSERT_TRUE(FitAll(state_, kW, kH));
    EXPECT_EQ(state_.View.Orientation, c.Orientation);
    DrawParticles(state_, surface_, true);
    const Box box = Drawn();
    EXPECT_EQ(box.Count, static_cast<int>(c.Points.size()) * (c.Large ? 16 : 4));
    EXPECT_GE(box.Left, kFitMargin);
    EXPECT_GE(box.Top, kFitMargin);
    EXPECT_LE(box.Right, kW - 1 - kFitMargin);
    EXPECT_LE(box.Bottom, kH - 1 - kFitMargin);
    // The picture fills the room along its limiting side, centred.
    const bool widthLimits = box.Left == kFitMargin && box.Right == kW - 1 - kFitMargin;
    const bool heightLimits = box.Top == kFitMargin && box.Bottom == kH - 1 - kFitMargin;
    // One scale serves both directions, so it is enough that the tighter one touches both its
    // margins; 2000 units across by 1 down is limited by the width.
    EXPECT_TRUE(widthLimits || heightLimits)
        << box.Left << "," << box.Top << " " << box.Right << "," << box.Bottom;
    // A centred box from m to 399 - m has sides adding up to 399; the tolerance of 1 allows for
    // rounding to whole pixels.
    EXPECT_NEAR(box.Left + box.Right, kW - 1, 1);
    EXPECT_NEAR(box.Top + box.Bottom, kH - 1, 1);
  }
}

// A lone point has no extent to derive a scale from, so 33 stays and the shifts alone bring it to
// the centre.
TEST_F(Framing, FitAllOfOnePointCentresItAndKeepsTheScale) {
  Place(2, {5, 7, -3});
  state_.View.Scale = 33;
  ASSERT_TRUE(FitAll(state_, kW, kH));
  EXPECT_EQ(state_.View.Scale, 33);
  DrawParticles(state_, surface_, false);
  const Box box = Drawn();
  EXPECT_EQ(box.Count, 4);
  EXPECT_NEAR(box.Left + box.Right, kW - 1, 1);
  EXPECT_NEAR(box.Top + box.Bottom, kH - 1, 1);
}

TEST_F(Framing, FitAllWithoutAFinitePresentSlotChangesNothing) {
  const ViewState before = state_.View;
  EXPECT_FALSE(FitAll(state_, kW, kH));
  Place(3, {std::numeric_limits<Extended>::quiet_NaN(), 0, 0});
  Place(4, {std::numeric_limits<Extended>::infinity(), 0, 0});
  EXPECT_FALSE(FitAll(state_, kW, kH));
  EXPECT_EQ(state_.View.Scale, before.Scale);
  EXPECT_EQ(state_.View.ShiftX, before.ShiftX);
  EXPECT_EQ(state_.View.ShiftY, before.ShiftY);
  // A finite slot is fitted; the others are left out.
  Place(5, {1, 0, 1});
  Place(6, {-1, 0, -1});
  EXPECT_TRUE(FitAll(state_, kW, kH));
  EXPECT_TRUE(std::isfinite(state_.View.Scale));
}

TEST_F(Framing, FitAllInATinyAreaUsesASmallerMarginOrNone) {
  Place(1, {0, 0, 0});
  Place(2, {1, 0, 1});
  EXPECT_TRUE(FitAll(state_, 30, 30));
  EXPECT_FALSE(FitAll(state_, 1, 1));
}

TEST_F(Framing, FollowKeepsTheCentreOfMassAtTheCentre) {
  Place(1, {1, 0, 0});
  Place(2, {3, 0, 2});
  state_.View.FollowCentre = true;
  // The draw itself moves the shifts when FollowCentre is set; this test does not call
  // FollowCentreOfMass.
  DrawParticles(state_, surface_, true);
  // Mean (2, 0, 1): shifted by -2 * 60 and -1 * 60 pixels.
  EXPECT_EQ(state_.View.ShiftX, -120);
  EXPECT_EQ(state_.View.ShiftY, -60);
  // Slot 1 lands at 200 + 60 - 120 = 140 and 150 + 0 - 60 = 90, slot 2 at 200 + 180 - 120 = 260
  // and 150 + 120 - 60 = 210; z grows downwards.
  EXPECT_EQ(surface_.Pixel(140, 90), kRed);
  EXPECT_EQ(surface_.Pixel(260, 210), kLime);

  // Turned about the vertical axis by half a turn, the mean still lands on the centre.
  state_.View.Orientation.Phi = 3.14159265358979323846L;
  state_.View.Orientation.Teta = 0.4L;
  DrawParticles(state_, surface_, true);
  const Box box = Drawn();
  // With two dots the middle of their box is the mean. It is 200.5 and 150.5 because a dot at the
  // centre covers pixels 200 to 201 and 150 to 151.
  EXPECT_NEAR((box.Left + box.Right) / 2.0, 200.5, 1);
  EXPECT_NEAR((box.Top + box.Bottom) / 2.0, 150.5, 1);
}

TEST_F(Framing, FollowWithoutPresentSlotsOrFiniteCentreKeepsTheShifts) {
  state_.View.ShiftX = 7;
  state_.View.ShiftY = -3;
  // First with no slot present, then with one whose x is infinite; neither gives a centre to
  // follow.
  FollowCentreOfMass(state_);
  Place(1, {std::numeric_limits<Extended>::infinity(), 0, 0});
  FollowCentreOfMass(state_);
  EXPECT_EQ(state_.View.ShiftX, 7);
  EXPECT_EQ(state_.View.ShiftY, -3);
}

}  // namespace
}  // namespace orbenza
