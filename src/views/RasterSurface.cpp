/*
 * Draws pictures into memory, row by row from the top left. TextOut skips text that lies wholly
 * outside, then paints each remaining character's box in the brush colour and sets the digit's
 * pixels over it in the font colour. Clipping of single pixels is left to SetPixel, so a glyph may
 * hang over an edge.
 */
#include "views/RasterSurface.h"

#include <algorithm>
#include <array>

namespace orbenza {
namespace {

// The digits 0..9, 5 pixels wide and 8 high: one byte a row, bit 4 the left
// column. A glyph stands 2 pixels below the top of its 6 x 11 box.
constexpr int kGlyphRows = 8;
constexpr int kGlyphTop = 2;
constexpr std::array<std::array<std::uint8_t, kGlyphRows>, 10> kDigits = {{
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x11, 0x0E},  // 0
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E},  // 1
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F},  // 2
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x01, 0x11, 0x0E},  // 3
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02, 0x02},  // 4
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x01, 0x11, 0x0E},  // 5
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x11, 0x0E},  // 6
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08, 0x08},  // 7
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x11, 0x0E},  // 8
    {0x0E, 0x11, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},  // 9
}};

}  // namespace

// Members are initialised in the order the class declares them, width_ and height_ before pixels_,
// so the buffer is sized from the raised values: a width of 0 gives one column.
RasterSurface::RasterSurface(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), kBlack) {}

void RasterSurface::FillRect(int left, int top, int right, int bottom) {
  const int x0 = std::max(left, 0), x1 = std::min(right, width_);
  const int y0 = std::max(top, 0), y1 = std::min(bottom, height_);
  for (int y = y0; y < y1; ++y)
    std::fill(pixels_.begin() + Index(x0, y), pixels_.begin() + Index(x1, y), BrushColor());
}

void RasterSurface::SetPixel(int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[Index(x, y)] = c;
}

void RasterSurface::TextOut(int x, int y, const std::string& text) {
  // Far outside the area: nothing to draw (also keeps the box's edges in range).
  if (x >= width_ || y >= height_ || static_cast<std::int64_t>(x) + kCharWidth *
                                                 static_cast<std::int64_t>(text.size()) <= 0 ||
      static_cast<std::int64_t>(y) + kCharHeight <= 0) {
    return;
  }
  for (std::size_t n = 0; n < text.size(); ++n) {
    // Computed in 64 bits because x may lie near the int limits.
    const std::int64_t left = static_cast<std::int64_t>(x) + kCharWidth * static_cast<std::int64_t>(n);
    if (left >= width_) break;
    // Later characters may still be visible: at x = -8 the first box ends at -2 and is skipped,
    // the second starts at -2 and shows in part.
    if (left + kCharWidth <= 0) continue;
    // Here left lies between -5 and width_ - 1, so it fits an int.
    const int cx = static_cast<int>(left);
    // Filled before the digit test, so a character without a glyph still blanks its box.
    FillRect(cx, y, cx + kCharWidth, y + kCharHeight);
    const char ch = text[n];
    if (ch < '0' || ch > '9') continue;
    const auto& glyph = kDigits[static_cast<std::size_t>(ch - '0')];
    for (int row = 0; row < kGlyphRows; ++row) {
      for (int col = 0; col < 5; ++col) {
        // Column 0 tests bit 4 and column 4 tests bit 0; the box's sixth column stays in the brush
        // colour and separates the digits.
        if (glyph[static_cast<std::size_t>(row)] & (0x10 >> col))
          SetPixel(cx + col, y + kGlyphTop + row, FontColor());
      }
    }
  }
}

std::vector<std::uint8_t> RasterSurface::RgbBytes() const {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(pixels_.size() * 3);
  for (const Rgb& p : pixels_) {
    bytes.push_back(p.R);
    bytes.push_back(p.G);
    bytes.push_back(p.B);
  }
  return bytes;
}

}  // namespace orbenza
