// Pictures without a window: the raster surface, its digits, and a render that
// centres the view in the chosen size as the window does.
#include <gtest/gtest.h>

#include "support/PixelSurface.h"
#include "support/ViewSetup.h"
#include "views/Pictures.h"
#include "views/RasterSurface.h"
#include "views/Render.h"

namespace orbenza {
namespace {

// Puts slot 1 at the origin and slot 52 half a unit right and a quarter up. The state is centred
// for a 10 by 10 area, so a render that kept the old centre would put both dots in the wrong
// place.
SimulationState TwoSlots() {
  SimulationState state = testing::StartedState(10, 10);
  for (int slot : {1, 52}) {
    state.Table.Present[slot] = 1;
    state.Table.DrawX[slot] = slot == 1 ? 0 : 0.5L;
    state.Table.DrawZ[slot] = slot == 1 ? 0 : -0.25L;
  }
  return state;
}

struct CentreCase {
  int Width, Height, CentreX, CentreY;
};

class RenderCentre : public ::testing::TestWithParam<CentreCase> {};

TEST_P(RenderCentre, PutsTheOriginAtTheRoundedMiddle) {
  const CentreCase& c = GetParam();
  SimulationState state = TwoSlots();
  // The last argument turns taon mode off, so colours go by slot range: slot 1 is lime and slot 52
  // red.
  const RasterSurface picture = RenderPicture(state, c.Width, c.Height, false);
  EXPECT_EQ(state.View.CentreX, c.CentreX);
  EXPECT_EQ(state.View.CentreY, c.CentreY);
  EXPECT_EQ(picture.Pixel(c.CentreX, c.CentreY), kLime);      // slot 1 at the origin
  // The dot's top-left pixel is at +30, -15; this reads its bottom-right pixel, which also proves
  // that the dot is two pixels wide and high.
  EXPECT_EQ(picture.Pixel(c.CentreX + 31, c.CentreY - 14), kRed);  // slot 52: 30 right, 15 up
}

INSTANTIATE_TEST_SUITE_P(Sizes, RenderCentre,
                         ::testing::Values(CentreCase{400, 300, 200, 150},
                                         CentreCase{401, 301, 200, 150},   // 200.5, 150.5: even
                                         CentreCase{403, 303, 202, 152}));  // 201.5, 151.5

TEST(Render, HasTheSamePixelsAsAnyOtherSurface) {
  SimulationState state = TwoSlots();
  state.View.Orientation = {0.3L, -0.2L, 1.1L};
  const RasterSurface picture = RenderPicture(state, 120, 90, true);
  testing::PixelSurface other(120, 90);
  // Has to follow RenderPicture, which has moved the centre in the state to the middle of 120 by
  // 90. Drawn first, this picture would use the centre of the 10 by 10 area.
  DrawParticles(state, other, true);
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 120; ++x) ASSERT_EQ(picture.Pixel(x, y), other.Pixel(x, y)) << x << "," << y;
}

TEST(Render, FitViewScalesTheProjection) {
  SimulationState state = TwoSlots();
  state.View.ShiftX = 4;
  state.View.ShiftY = -2;
  // The factor 2 doubles the starting scale of 120 and both shifts, but the centre comes from the
  // new size alone: 800 / 2 and 600 / 2.
  FitView(state.View, 2, 800, 600);
  EXPECT_EQ(state.View.Scale, 240);
  EXPECT_EQ(state.View.ShiftX, 8);
  EXPECT_EQ(state.View.ShiftY, -4);
  EXPECT_EQ(state.View.CentreX, 400);
  EXPECT_EQ(state.View.CentreY, 300);
}

TEST(RasterSurface, WritesDigitsOnAnOpaqueBox) {
  RasterSurface surface(40, 20);
  surface.SetBrushColor(kBlack);
  surface.FillRect(0, 0, 40, 20);
  surface.SetBrushColor(kYellow);
  surface.SetFontColor(kRed);
  surface.TextOut(3, 4, "1");
  // The box: 6 x 11 from (3, 4); the "1" has its stem in column 2 of the glyph.
  EXPECT_EQ(surface.Pixel(3, 4), kYellow);
  EXPECT_EQ(surface.Pixel(8, 14), kYellow);
  EXPECT_EQ(surface.Pixel(9, 4), kBlack);
  EXPECT_EQ(surface.Pixel(3, 15), kBlack);
  // The glyph begins two rows below the top of the box, so its eight rows are 6 to 13, and column
  // 2 is x = 3 + 2.
  for (int row = 0; row < 8; ++row) EXPECT_EQ(surface.Pixel(5, 6 + row), kRed) << row;
  EXPECT_EQ(surface.Pixel(3, 6), kYellow);
}

TEST(RasterSurface, ClipsTextAndGivesRowsOfRgbBytes) {
  RasterSurface surface(3, 2);
  surface.SetBrushColor(kWhite);
  surface.SetFontColor(kRed);
  // Each digit is 6 wide, so the second "8" starts at x = -5 + 6 = 1, and glyph row r lies at y =
  // -5 + 2 + r. Picture rows 0 and 1 therefore show glyph rows 3 and 4, and column 0 shows only
  // the gap after the first digit.
  surface.TextOut(-5, -5, "88");      // partly inside: rows 3 and 4 of the second "8"
  surface.TextOut(2147483600, 0, "7");  // far outside: nothing
  surface.SetPixel(2, 1, kYellow);
  const std::vector<std::uint8_t> bytes = surface.RgbBytes();
  ASSERT_EQ(bytes.size(), 18u);
  EXPECT_EQ(surface.Pixel(0, 0), kWhite);
  // The last three bytes belong to the bottom-right pixel set above, which fixes the layout: rows
  // from the top, pixels from the left, red first.
  EXPECT_EQ((std::vector<std::uint8_t>(bytes.end() - 3, bytes.end())),
            (std::vector<std::uint8_t>{255, 255, 0}));
  EXPECT_EQ(surface.Pixel(1, 0), kWhite);  // glyph row 3 of "8": .###.
  EXPECT_EQ(surface.Pixel(2, 0), kRed);
  EXPECT_EQ(surface.Pixel(1, 1), kRed);  // glyph row 4: #...#
  EXPECT_EQ(surface.Pixel(0, 1), kWhite);
}

}  // namespace
}  // namespace orbenza
