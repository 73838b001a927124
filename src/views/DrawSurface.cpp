#include "views/DrawSurface.h"

#include <algorithm>
#include <cstdint>

namespace orbenza {

namespace {

using Wide = __int128;

// Floor and ceiling of n / d for d > 0.
Wide FloorDiv(Wide n, Wide d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
Wide CeilDiv(Wide n, Wide d) { return -FloorDiv(-n, d); }

// A line walked along its major axis: step i (0 <= i < major) lies at
// major coordinate a0 + sa*i and minor coordinate b0 + sb*m(i), with
// m(i) = floor((2*i*minor + bias) / (2*major)), that is i*minor/major rounded
// to nearest. A step that lies exactly halfway between two pixels takes the
// one with the smaller minor coordinate (the upper one of a flat line, the
// left one of a steep line), whichever way the line is drawn: bias is
// major - 1 when the minor coordinate grows (halves stay towards the start)
// and major when it falls (halves move away from the start). So a line drawn
// back over a segment covers the same pixels and adds the end pixel.
struct AxisWalk {
  std::int64_t a0, sa, major;  // major axis: start, direction (+1/-1), length
  std::int64_t b0, sb, minor;  // minor axis: start, direction, length
  std::int64_t aSize, bSize;   // the area's extent along each axis

  Wide Bias() const { return sb > 0 ? major - 1 : major; }
};

Wide MinorOffset(const AxisWalk& w, Wide i) {
  return FloorDiv(2 * i * w.minor + w.Bias(), 2 * static_cast<Wide>(w.major));
}

// Range of steps whose coordinate start + dir*t lies in [0, size).
void AxisRange(Wide start, Wide dir, Wide size, Wide& lo, Wide& hi) {
  if (dir > 0) {
    lo = -start;
    hi = size - 1 - start;
  } else {
    lo = start - (size - 1);
    hi = start;
  }
}

// Calls plot(a, b) for every step whose pixel lies inside the area, in order.
template <typename Plot>
void WalkClipped(const AxisWalk& w, Plot plot) {
  if (w.aSize <= 0 || w.bSize <= 0) return;
  Wide first = 0, last = w.major - 1;

  Wide aLo = 0, aHi = 0;
  AxisRange(w.a0, w.sa, w.aSize, aLo, aHi);
  first = std::max(first, aLo);
  last = std::min(last, aHi);

  Wide mLo = 0, mHi = 0;
  AxisRange(w.b0, w.sb, w.bSize, mLo, mHi);
  if (w.minor == 0) {
    if (mLo > 0 || mHi < 0) return;
  } else {
    // m(i) >= k  <=>  i >= (2*major*k - bias) / (2*minor)
    // m(i) <= k  <=>  i <  (2*major*(k+1) - bias) / (2*minor)
    const Wide twoMinor = 2 * static_cast<Wide>(w.minor);
    mLo = std::max<Wide>(mLo, 0);
    mHi = std::min<Wide>(mHi, w.minor);
    if (mLo > mHi) return;
    first = std::max(first, CeilDiv(2 * w.major * mLo - w.Bias(), twoMinor));
    last = std::min(last, CeilDiv(2 * w.major * (mHi + 1) - w.Bias(), twoMinor) - 1);
  }

  for (Wide i = first; i <= last; ++i) {
    plot(static_cast<int>(w.a0 + w.sa * i), static_cast<int>(w.b0 + w.sb * MinorOffset(w, i)));
  }
}

}  // namespace

void DrawSurface::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void DrawSurface::LineTo(int x, int y) {
  const std::int64_t x0 = penX_, y0 = penY_;
  const std::int64_t dx = static_cast<std::int64_t>(x) - x0;
  const std::int64_t dy = static_cast<std::int64_t>(y) - y0;
  const std::int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const std::int64_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  const Rgb pen = pen_;

  if (adx >= ady) {
    if (adx > 0) {
      WalkClipped({x0, sx, adx, y0, sy, ady, Width(), Height()},
                  [&](int a, int b) { SetPixel(a, b, pen); });
    }
  } else {
    WalkClipped({y0, sy, ady, x0, sx, adx, Height(), Width()},
                [&](int a, int b) { SetPixel(b, a, pen); });
  }
  MoveTo(x, y);
}

}  // namespace orbenza
