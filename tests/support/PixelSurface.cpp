/*
 * Keeps the pixels row by row in one vector and clips writes to the area, while reading outside it
 * throws. Text goes through FillRect after being logged, so it leaves a box in the brush colour.
 */
#include "support/PixelSurface.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace orbenza::testing {

PixelSurface::PixelSurface(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

void PixelSurface::FillRect(int left, int top, int right, int bottom) {
  // Right and bottom are exclusive. A rectangle from x = -2 to 3 fills columns 0 to 2, and a
  // reversed one fills nothing.
  const int x0 = std::max(left, 0), x1 = std::min(right, width_);
  const int y0 = std::max(top, 0), y1 = std::min(bottom, height_);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) pixels_[static_cast<std::size_t>(y) * width_ + x] = BrushColor();
  }
}

void PixelSurface::SetPixel(int x, int y, Rgb c) {
  ++pixelWrites_;
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
}

void PixelSurface::TextOut(int x, int y, const std::string& text) {
  texts_.push_back({x, y, text, FontColor()});
  // Computed in 64 bits because x plus the text width may exceed int; the minimum with the area
  // size brings it back into range.
  const std::int64_t right = static_cast<std::int64_t>(x) + kCharWidth * std::int64_t(text.size());
  const std::int64_t bottom = static_cast<std::int64_t>(y) + kCharHeight;
  FillRect(x, y, static_cast<int>(std::min<std::int64_t>(right, width_)),
           static_cast<int>(std::min<std::int64_t>(bottom, height_)));
}

Rgb PixelSurface::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) throw std::out_of_range("pixel outside");
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

int PixelSurface::Count(Rgb c) const {
  return static_cast<int>(std::count(pixels_.begin(), pixels_.end(), c));
}

}  // namespace orbenza::testing
