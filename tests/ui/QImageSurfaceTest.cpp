// The window's drawing surface gives the pixels of the plain test surface.

#include "ui/QImageSurface.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <climits>
#include <functional>
#include <ostream>

#include "support/PixelSurface.h"

namespace orbenza {
namespace {

// Replays fixed sequences of drawing calls on a QImageSurface and on a plain test surface of equal
// size, then compares the two pixel by pixel. Text is checked on the QImageSurface alone, by
// colour: a white ground, a black box and lime glyphs. Both kinds of test read the image through
// one helper that turns its pixels into Rgb values.
constexpr int kW = 60, kH = 40;

// The size is in pixels, so the glyphs do not depend on the screen's resolution. The surface and
// the metrics in the text test must share this font, or the expected box would not match the drawn
// one.
QFont LabelFont() {
  QFont font("Liberation Sans");
  font.setPixelSize(11);
  return font;
}

Rgb At(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return {static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
          static_cast<std::uint8_t>(qBlue(p))};
}

// Draw runs once per surface, so it must draw on its argument alone and set the colours and pen
// position it relies on.
struct DrawingCase {
  const char* Name;
  std::function<void(DrawSurface&)> Draw;
};

void PrintTo(const DrawingCase& c, std::ostream* os) { *os << c.Name; }

class SameAsTestSurface : public ::testing::TestWithParam<DrawingCase> {};

// Pixels that no call touched are compared too, so Resize has to leave the image as black as the
// plain surface starts.
TEST_P(SameAsTestSurface, PixelForPixel) {
  QImageSurface image(LabelFont());
  image.Resize(kW, kH);
  testing::PixelSurface plain(kW, kH, kBlack);
  GetParam().Draw(image);
  GetParam().Draw(plain);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x)
      ASSERT_EQ(At(image.Image(), x, y), plain.Pixel(x, y)) << x << "," << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Drawings, SameAsTestSurface,
                         ::testing::Values(DrawingCase{"FilledRectangles",
                                                       [](DrawSurface& s) {
                                                         s.SetBrushColor(kYellow);
                                                         // The last two arguments are the right and bottom
                                                         // edges, themselves excluded. Clipped to the area,
                                                         // this call covers columns 0 to 19 and rows 0 to 9.
                                                         s.FillRect(-5, -5, 20, 10);
                                                         s.SetBrushColor(kRed);
                                                         s.FillRect(50, 30, 100, 100);
                                                         s.FillRect(30, 30, 30, 35);  // empty
                                                       }},
                                           DrawingCase{"Pixels",
                                                       [](DrawSurface& s) {
                                                         s.SetPixel(0, 0, kLime);
                                                         s.SetPixel(kW - 1, kH - 1, kRed);
                                                         s.SetPixel(kW, 3, kRed);
                                                         s.SetPixel(-1, 3, kRed);
                                                       }},
                                           DrawingCase{"Polylines",
                                                       [](DrawSurface& s) {
                                                         s.SetPenColor(kWhite);
                                                         s.MoveTo(3, 4);
                                                         s.LineTo(50, 21);
                                                         s.SetPenColor(kRed);
                                                         s.LineTo(7, 38);
                                                         s.LineTo(3, 4);
                                                         // Here the distance between the ends no longer fits
                                                         // in an int, so clipping needs wider arithmetic. The
                                                         // steep line below passes from column 30 to 31
                                                         // halfway, at about y = 0, right at the top edge of
                                                         // the view.
                                                         s.MoveTo(-100, 20);
                                                         s.LineTo(INT_MAX, 25);
                                                         s.MoveTo(30, INT_MIN);
                                                         s.LineTo(31, INT_MAX);
                                                       }}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Text stands on an opaque box of the brush colour; its glyphs are drawn in the
// font colour alone, with no blended edges, and nothing outside the box changes.
TEST(QImageSurfaceText, IsFontColourOnAnOpaqueBrushBox) {
  QImageSurface surface(LabelFont());
  surface.Resize(kW, kH);
  surface.SetBrushColor(kWhite);
  surface.FillRect(0, 0, kW, kH);
  surface.SetBrushColor(kBlack);
  surface.SetFontColor(kLime);
  surface.TextOut(10, 12, "18");
  const QFontMetrics metrics(LabelFont());
  const int right = 10 + metrics.horizontalAdvance("18"), bottom = 12 + metrics.height();
  int lime = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const Rgb c = At(surface.Image(), x, y);
      if (x >= 10 && x < right && y >= 12 && y < bottom) {
        ASSERT_TRUE(c == kLime || c == kBlack) << x << "," << y;
        if (c == kLime) ++lime;
      } else {
        ASSERT_EQ(c, kWhite) << x << "," << y;
      }
    }
  }
  // An empty black box would pass the colour checks above, so some glyph pixels are required as
  // well.
  EXPECT_GT(lime, 10);
}

TEST(QImageSurfaceText, FarOutsideTheAreaDrawsNothing) {
  // Near INT_MAX, adding the text's width or height to the position would overflow an int and
  // could bring the box back into view.
  for (const auto& [x, y] : {std::pair{INT_MAX - 2, 5}, std::pair{5, INT_MAX - 2},
                             std::pair{INT_MIN, 5}, std::pair{-2000, -3000}}) {
    SCOPED_TRACE(::testing::Message() << x << "," << y);
    QImageSurface surface(LabelFont());
    surface.Resize(kW, kH);
    surface.SetBrushColor(kWhite);
    surface.FillRect(0, 0, kW, kH);
    surface.SetBrushColor(kBlack);
    surface.SetFontColor(kLime);
    surface.TextOut(x, y, "59");
    int white = 0;
    for (int py = 0; py < kH; ++py) {
      for (int px = 0; px < kW; ++px) white += At(surface.Image(), px, py) == kWhite ? 1 : 0;
    }
    // Neither box nor glyphs are white, so one touched pixel brings the count below 60 * 40 =
    // 2400.
    EXPECT_EQ(white, kW * kH);
  }
}

}  // namespace
}  // namespace orbenza
