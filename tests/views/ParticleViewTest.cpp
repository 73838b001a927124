/*
 * Draws a table of particle slots onto an in-memory surface and checks which pixels light up, in
 * which colour, and which numbers are written. A test fills slots with Place, sets the view
 * options, calls DrawParticles and then reads the surface and the table, since the drawing stores
 * its screen and turned positions in the table. At the starting scale one unit of x is 60 pixels
 * to the right and one unit of z 60 pixels down, while y is depth and shows only once the view is
 * turned.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "support/PixelSurface.h"
#include "support/ViewSetup.h"
#include "views/Pictures.h"

namespace orbenza {
namespace {

using testing::PixelSurface;

constexpr int kW = 400, kH = 300;  // centre (200, 150)

class ParticleView : public ::testing::Test {
 protected:
  // Sets only the presence flag and the draw point; the screen and turned positions keep their old
  // values until a drawing fills them in.
  void Place(int slot, Extended x, Extended y, Extended z) {
    state_.Table.Present[slot] = 1;
    state_.Table.DrawX[slot] = x;
    state_.Table.DrawY[slot] = y;
    state_.Table.DrawZ[slot] = z;
  }

  // The 2x2 dot with top-left (x, y) has colour c and its ring of neighbours is black.
  void ExpectDot(int x, int y, Rgb c) {
    // Covers a 4 by 4 block, for a dot at (230, 165) columns 229 to 232 and rows 164 to 167, so
    // the block must lie inside the surface and no other dot may reach into it.
    for (int py = y - 1; py <= y + 2; ++py) {
      for (int px = x - 1; px <= x + 2; ++px) {
        const bool inDot = px >= x && px <= x + 1 && py >= y && py <= y + 1;
        EXPECT_EQ(surface_.Pixel(px, py), inDot ? c : kBlack) << px << "," << py;
      }
    }
  }

  // The state is centred for the same size as the surface below; if the two differed, the expected
  // pixels around (200, 150) would no longer hold.
  SimulationState state_ = testing::StartedState(kW, kH);
  PixelSurface surface_{kW, kH};
};

TEST_F(ParticleView, WithNoPresentSlotIsABlackAreaOnly) {
  Place(3, 0, 0, 0);
  // The slot still holds a drawable point at the centre, so the flag alone has to keep it out of
  // the picture.
  state_.Table.Present[3] = 0;
  state_.View.ShowNumbers = true;
  DrawParticles(state_, surface_, true);
  EXPECT_EQ(surface_.Count(kBlack), kW * kH);
  EXPECT_TRUE(surface_.Texts().empty());
  EXPECT_EQ(surface_.BrushColor(), kBlack);
}

struct ColourCase {
  int Slot;
  bool TaonMode;
  Rgb Colour;
};

void PrintTo(const ColourCase& c, std::ostream* os) {
  *os << "slot " << c.Slot << (c.TaonMode ? " taons" : " gravons");
}

// The parameter interface is mixed in because ParticleView already derives from Test;
// TestWithParam would bring in that base a second time.
class ParticleColour : public ParticleView, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ParticleColour, DependsOnModeAndSlot) {
  const ColourCase& c = GetParam();
  // The depth of 7 must not move the dot, because at zero angles only x and z reach the screen.
  Place(c.Slot, 0.5L, 7, 0.25L);  // 30 right and 15 below the centre
  state_.View.ShowNumbers = true;
  DrawParticles(state_, surface_, c.TaonMode);
  ExpectDot(230, 165, c.Colour);
  // Four is the dot alone: the number is written in the same colour but must not add pixels of it
  // on this surface.
  EXPECT_EQ(surface_.Count(c.Colour), 4);
  ASSERT_EQ(surface_.Texts().size(), 1u);
  EXPECT_EQ(surface_.Texts()[0].Font, c.Colour);
}

// In taon mode odd slots are red and even ones lime. Otherwise the slot's range decides, tested at
// its borders: lime up to 30, yellow from 31 to 50, red from 51.
INSTANTIATE_TEST_SUITE_P(Slots, ParticleColour,
                         ::testing::Values(ColourCase{7, true, kRed}, ColourCase{8, true, kLime},
                                         ColourCase{1, true, kRed}, ColourCase{60, true, kLime},
                                         ColourCase{1, false, kLime}, ColourCase{30, false, kLime},
                                         ColourCase{31, false, kYellow},
                                         ColourCase{50, false, kYellow},
                                         ColourCase{51, false, kRed}, ColourCase{60, false, kRed}));

TEST_F(ParticleView, ProjectsByOrientationAndStoresTheScratchValues) {
  Place(5, 1, 0, 0);
  Place(6, 0, 0, 1);
  Place(9, 0, 1, 0);
  state_.Table.ScreenX[10] = 77;  // an absent slot keeps its old position
  state_.View.Orientation = {0, 0, 0};
  state_.View.Rotation.m[0][0] = 3;  // rebuilt from Orientation by the drawing
  DrawParticles(state_, surface_, true);
  const ParticleTable& t = state_.Table;
  EXPECT_EQ(t.ScreenX[5], 260);
  EXPECT_EQ(t.ScreenY[5], 150);
  EXPECT_EQ(t.ScreenX[6], 200);
  EXPECT_EQ(t.ScreenY[6], 210);
  EXPECT_EQ(t.ScreenX[9], 200);
  EXPECT_EQ(t.ScreenY[9], 150);
  EXPECT_EQ(t.ScreenX[10], 77);
  EXPECT_EQ(t.RotY[9], 1);
  EXPECT_EQ(t.DrawY[9], 1);
  ExpectDot(260, 150, kRed);
  ExpectDot(200, 210, kLime);
}

TEST_F(ParticleView, TurnsByOrientationWithoutChangingTheDrawPoints) {
  Place(2, 1, 0, 0);
  state_.View.Orientation = {0, 0, std::acos(-1.0L) / 2};  // x turns into the depth
  DrawParticles(state_, surface_, true);
  // The cosine of a rounded quarter turn is not quite zero, but the tiny rest vanishes when the
  // pixel is rounded, so this can be exact while the turned depth needs a tolerance.
  EXPECT_EQ(state_.Table.ScreenX[2], 200);
  EXPECT_NEAR(state_.Table.RotY[2], 1, 1e-18L);
  EXPECT_EQ(state_.Table.DrawX[2], 1);
  EXPECT_EQ(state_.Table.DrawY[2], 0);
}

TEST_F(ParticleView, WritesEachNumberAfterAllDots) {
  Place(12, 0, 0, 0);
  Place(13, 0.05L, 0, 0.05L);  // 3 right and 3 below: under the box of the "12"
  state_.View.ShowNumbers = true;
  DrawParticles(state_, surface_, true);
  ASSERT_EQ(surface_.Texts().size(), 2u);
  const testing::TextRecord& twelve = surface_.Texts()[0];
  EXPECT_EQ(twelve.Text, "12");
  EXPECT_EQ(twelve.X, 202);
  EXPECT_EQ(twelve.Y, 152);
  EXPECT_EQ(twelve.Font, kLime);
  EXPECT_EQ(surface_.Texts()[1].Text, "13");
  EXPECT_EQ(surface_.Texts()[1].Font, kRed);
  // The number's black box covers the neighbouring dot, never its own.
  EXPECT_EQ(surface_.Pixel(200, 150), kLime);
  EXPECT_EQ(surface_.Pixel(201, 151), kLime);
  // The dot of slot 13 starts at this pixel. Were each number written straight after its own dot,
  // that dot would come after the "12" and this pixel would be red.
  EXPECT_EQ(surface_.Pixel(203, 153), kBlack);
}

TEST_F(ParticleView, WritesNoNumbersUnlessAsked) {
  Place(12, 0, 0, 0);
  DrawParticles(state_, surface_, true);
  EXPECT_TRUE(surface_.Texts().empty());
  EXPECT_EQ(surface_.Count(kLime), 4);
}

TEST_F(ParticleView, ClearsWhatWasDrawnBefore) {
  Place(4, 0, 0, 0);
  DrawParticles(state_, surface_, true);
  // One unit moves the dot by 60 pixels, so the old and new dots cannot overlap and a leftover
  // would raise the lime count to 8.
  state_.Table.DrawX[4] = 1;
  DrawParticles(state_, surface_, true);
  EXPECT_EQ(surface_.Pixel(200, 150), kBlack);
  ExpectDot(260, 150, kLime);
  EXPECT_EQ(surface_.Count(kLime), 4);
}

TEST_F(ParticleView, LeavesOutPointsThatCannotBePlaced) {
  const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
  // All four slots are odd and would be drawn red, so a red count of 4 proves that only slot 7
  // left a dot.
  Place(1, nan, 0, 0);
  Place(3, 1e12L, 0, 0);        // beyond the int32 range on the screen
  // 35791391 * 60 + 150 = 2147483610, which is 37 below the int32 maximum. The point counts as
  // placed, so its number is still written although its dot falls outside the area.
  Place(5, 0, 0, 35791391.0L);  // screen y just inside int32, far below the area
  Place(7, 1e-3L, 0, 1e-3L);    // near the centre
  state_.Table.ScreenX[1] = 10;
  state_.Table.ScreenY[1] = 10;
  state_.View.ShowNumbers = true;
  DrawParticles(state_, surface_, true);
  ExpectDot(200, 150, kRed);
  EXPECT_EQ(surface_.Count(kRed), 4);
  // Slot 1 keeps its old screen position, which is not drawn.
  EXPECT_EQ(state_.Table.ScreenX[1], 10);
  EXPECT_EQ(surface_.Pixel(10, 10), kBlack);
  ASSERT_EQ(surface_.Texts().size(), 2u);
  EXPECT_EQ(surface_.Texts()[0].Text, "5");
  EXPECT_EQ(surface_.Texts()[1].Text, "7");
}

TEST_F(ParticleView, ShowsAPointAtTheOriginAtTheCentrePlusShift) {
  Place(2, 0, 0, 0);
  // Scaling and turning leave the zero vector where it is, so odd values for both may not move the
  // dot; only the shift does, to (200 + 5, 150 - 5).
  state_.View.Scale = -5;
  state_.View.Orientation = {1, 2, 3};
  state_.View.ShiftX = 5;
  state_.View.ShiftY = -5;
  DrawParticles(state_, surface_, true);
  ExpectDot(205, 145, kLime);
}

}  // namespace
}  // namespace orbenza
