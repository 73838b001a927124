#pragma once
// An in-memory drawing surface for tests: a width x height buffer of pixels,
// starting white, and a log of every text output. Text is not rendered; each
// character covers a fixed box with the brush, the opaque background a real
// font would leave.

#include <cstdint>
#include <string>
#include <vector>

#include "views/DrawSurface.h"

namespace orbenza::testing {

struct TextRecord {
  int X = 0, Y = 0;
  std::string Text;
  Rgb Font;
};

class PixelSurface : public DrawSurface {
 public:
  static constexpr int kCharWidth = 6;
  static constexpr int kCharHeight = 11;

  PixelSurface(int width, int height, Rgb fill = kWhite);

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void FillRect(int left, int top, int right, int bottom) override;
  void SetPixel(int x, int y, Rgb c) override;
  void TextOut(int x, int y, const std::string& text) override;

  // The pixel at (x, y), which must lie inside the area.
  Rgb Pixel(int x, int y) const;
  const std::vector<TextRecord>& Texts() const { return texts_; }
  // Number of SetPixel calls, inside the area or not.
  std::int64_t PixelWrites() const { return pixelWrites_; }
  // Number of pixels of colour c.
  int Count(Rgb c) const;
  bool operator==(const PixelSurface& other) const { return pixels_ == other.pixels_; }

 private:
  int width_, height_;
  std::vector<Rgb> pixels_;
  std::vector<TextRecord> texts_;
  std::int64_t pixelWrites_ = 0;
};

}  // namespace orbenza::testing
