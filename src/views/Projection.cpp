#include "views/Projection.h"

#include <cmath>
#include <limits>

namespace orbenza {
namespace {

// Nearest integer, halves to even, independent of the rounding mode. False when
// v is not finite or the result lies outside the int32 range. Integer
// arithmetic on the truncated value, which is exact in this range, instead of
// the library's floor: trails project every sample through here.
bool RoundToInt32(Extended v, std::int32_t& out) {
  // Beyond +-2.2e9 (and for NaN) every result lies outside the int32 range.
  if (!(v > -2.2e9L && v < 2.2e9L)) return false;
  std::int64_t whole = static_cast<std::int64_t>(v);  // towards zero
  if (static_cast<Extended>(whole) > v) --whole;      // now floor(v)
  // Exact, except for v in (-0.5, 0): there it rounds to a value of at least
  // 0.5 and whole = -1, which still gives 0.
  const Extended fraction = v - static_cast<Extended>(whole);
  if (fraction > 0.5L || (fraction == 0.5L && (whole & 1) != 0)) whole += 1;
  if (whole < std::numeric_limits<std::int32_t>::min() ||
      whole > std::numeric_limits<std::int32_t>::max()) {
    return false;
  }
  out = static_cast<std::int32_t>(whole);
  return true;
}

// The screen part of ProjectPoint for an already turned point: fills Sx, Sy and
// OnScreen of `p` from p.Xr and p.Zr.
void MapToScreen(const ViewState& view, Projected& p) {
  const Extended sx = view.CentreX + p.Xr * view.Scale / 2 + view.ShiftX;
  const Extended sy = view.CentreY + p.Zr * view.Scale / 2 + view.ShiftY;
  std::int32_t ix = 0, iy = 0;
  p.OnScreen = RoundToInt32(sx, ix) && RoundToInt32(sy, iy);
  p.Sx = p.OnScreen ? ix : 0;
  p.Sy = p.OnScreen ? iy : 0;
}

}  // namespace

void BuildRotationMatrix(ViewState& view, const AngleSet& angles) {
  const Extended cT = std::cos(angles.Teta), sT = std::sin(angles.Teta);
  const Extended cS = std::cos(angles.Psi), sS = std::sin(angles.Psi);
  const Extended cF = std::cos(angles.Phi), sF = std::sin(angles.Phi);
  auto& m = view.Rotation.m;
  m[0][0] = cS * cF;
  m[0][1] = -cS * sF;
  m[0][2] = sS;
  m[1][0] = sT * sS * cF + cT * sF;
  m[1][1] = -sT * sS * sF + cT * cF;
  m[1][2] = -sT * cS;
  m[2][0] = -cT * sS * cF + sT * sF;
  m[2][1] = cT * sS * sF + sT * cF;
  m[2][2] = cT * cS;
}

Projected ProjectPoint(const ViewState& view, Extended x, Extended y, Extended z) {
  const auto& m = view.Rotation.m;
  Projected p;
  p.Xr = m[0][0] * x + m[0][1] * y + m[0][2] * z;
  p.Yr = m[1][0] * x + m[1][1] * y + m[1][2] * z;
  p.Zr = m[2][0] * x + m[2][1] * y + m[2][2] * z;
  MapToScreen(view, p);
  return p;
}

void SetCentre(ViewState& view, int outerWidth, int panelTop) {
  // Half of an int is an integer or lies halfway: always finite and in range.
  RoundToInt32(static_cast<Extended>(outerWidth) / 2, view.CentreX);
  RoundToInt32(static_cast<Extended>(panelTop) / 2, view.CentreY);
}

}  // namespace orbenza
