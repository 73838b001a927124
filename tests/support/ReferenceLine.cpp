/*
 * Handles every direction in one loop by letting a follow the longer axis and b the shorter, with
 * sa and sb as their signs.
 */
#include "support/ReferenceLine.h"

#include <cstdlib>
#include <utility>

namespace orbenza::testing {

std::vector<PixelPos> ReferenceLine(std::int64_t x0, std::int64_t y0, std::int64_t x1,
                                    std::int64_t y1, std::int64_t maxPixels) {
  std::vector<PixelPos> out;
  std::int64_t dx = std::llabs(x1 - x0), dy = std::llabs(y1 - y0);
  const std::int64_t sx = x1 < x0 ? -1 : 1, sy = y1 < y0 ? -1 : 1;
  const bool steep = dy > dx;
  if (steep) std::swap(dx, dy);
  std::int64_t a = steep ? y0 : x0, b = steep ? x0 : y0;
  const std::int64_t sa = steep ? sy : sx, sb = steep ? sx : sy;
  // From (0, 0) to (4, 2) this starts at 0, a tie, and the walk gives (0, 0), (1, 0), (2, 1), (3,
  // 1).
  std::int64_t err = 2 * dy - dx;
  for (std::int64_t i = 0; i < dx && i < maxPixels; ++i) {
    out.push_back(steep ? PixelPos{b, a} : PixelPos{a, b});
    // Exactly halfway (err == 0) the pixel with the smaller minor coordinate.
    if (err > 0 || (err == 0 && sb < 0)) {
      b += sb;
      err -= 2 * dx;
    }
    err += 2 * dy;
    a += sa;
  }
  return out;
}

}  // namespace orbenza::testing
