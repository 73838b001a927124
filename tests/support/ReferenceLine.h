#pragma once
// A plain, unclipped integer line walk to check the surface's line drawing
// against: the classic error-term algorithm, one pixel per step of the major
// axis, start pixel included and end pixel excluded; a step exactly halfway
// between two pixels takes the one with the smaller minor coordinate.

#include <cstdint>
#include <limits>
#include <vector>

namespace orbenza::testing {

struct PixelPos {
  std::int64_t X = 0, Y = 0;
  bool operator==(const PixelPos&) const = default;
};

// The pixels of the line from (x0, y0) to (x1, y1), at most maxPixels of them.
std::vector<PixelPos> ReferenceLine(
    std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
    std::int64_t maxPixels = std::numeric_limits<std::int64_t>::max());

}  // namespace orbenza::testing
