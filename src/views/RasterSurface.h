#pragma once
// A drawing surface on a plain buffer of RGB pixels, for pictures made without
// a window (the batch program's renders and frames). Text is drawn in a small
// built-in pixel font of the digits, the only characters the pictures write;
// any other character leaves its box blank.

#include <cstdint>
#include <string>
#include <vector>

#include "views/DrawSurface.h"

namespace orbenza {

class RasterSurface : public DrawSurface {
 public:
  static constexpr int kCharWidth = 6;    // advance of one character, pixels
  static constexpr int kCharHeight = 11;  // height of a text box, pixels

  // A black area of width x height pixels (each at least 1).
  RasterSurface(int width, int height);

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void FillRect(int left, int top, int right, int bottom) override;
  void SetPixel(int x, int y, Rgb c) override;
  void TextOut(int x, int y, const std::string& text) override;

  Rgb Pixel(int x, int y) const { return pixels_[Index(x, y)]; }
  // Rows top to bottom, each pixel as three bytes R, G, B.
  std::vector<std::uint8_t> RgbBytes() const;

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }

  int width_, height_;
  std::vector<Rgb> pixels_;
};

}  // namespace orbenza
