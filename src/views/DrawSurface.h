#pragma once
// The small drawing surface that both pictures draw onto. The window implements
// it on a QImage, the tests on a pixel buffer. Lines are rasterised here, the
// same for every surface; fonts and text metrics belong to the implementation.

#include <cstdint>
#include <string>

namespace orbenza {

struct Rgb {
  std::uint8_t R = 0, G = 0, B = 0;
  bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kLime{0, 255, 0};
inline constexpr Rgb kYellow{255, 255, 0};

class DrawSurface {
 public:
  virtual ~DrawSurface() = default;

  // Size of the drawing area in pixels; pixels outside it are clipped.
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  void SetPenColor(Rgb c) { pen_ = c; }
  void SetBrushColor(Rgb c) { brush_ = c; }
  void SetFontColor(Rgb c) { font_ = c; }
  Rgb PenColor() const { return pen_; }
  Rgb BrushColor() const { return brush_; }
  Rgb FontColor() const { return font_; }

  // Fills [left, right) x [top, bottom) with the brush.
  virtual void FillRect(int left, int top, int right, int bottom) = 0;
  // One pixel; ignored outside the area.
  virtual void SetPixel(int x, int y, Rgb c) = 0;
  // Text with its top-left corner at (x, y), font colour on an opaque brush background.
  virtual void TextOut(int x, int y, const std::string& text) = 0;

  // The pen position; LineTo covers its start pixel and not its end pixel and
  // leaves the pen at the end. Implemented once, in DrawSurface.cpp: one pixel
  // per step along the longer axis, the other coordinate rounded to nearest;
  // exactly halfway the pixel with the smaller coordinate is taken (upper for
  // a flat line, left for a steep one), so a line covers the same pixels in
  // either direction apart from its end pixel. The
  // line is clipped to the area before it is walked, so SetPixel only receives
  // pixels inside the area and a line of any length costs at most the area's
  // width or height in steps.
  void MoveTo(int x, int y);
  void LineTo(int x, int y);

 private:
  Rgb pen_ = kBlack, brush_ = kWhite, font_ = kBlack;
  int penX_ = 0, penY_ = 0;
};

}  // namespace orbenza
