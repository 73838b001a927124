/*
 * Both functions project the present slots through the view's rotation and solve for the shifts
 * that put a chosen point where it is wanted. FitAll first rebuilds the rotation from the
 * orientation, takes the bounding box of the projected points and derives the scale from it;
 * FollowCentreOfMass projects a single mean point and keeps the scale. New values are checked for
 * being finite before they are stored.
 */
#include "views/Framing.h"

#include <algorithm>
#include <cmath>

#include "views/Projection.h"

namespace orbenza {
namespace {

// The free pixels between the dots' outer edges at both margins of a side of `size`.
int Room(int size, int margin, DotExtent dot) {
  // For size 100, margin 20 and a dot of {0, 1} the positions run from 20 to 78, which gives 58.
  return (size - 1 - margin - dot.After) - (margin + dot.Before);
}

bool Finite(Extended a, Extended b) { return std::isfinite(a) && std::isfinite(b); }

}  // namespace

DotExtent DotSize(const ViewState& view) { return view.LargeDots ? DotExtent{1, 2} : DotExtent{}; }

bool FitAll(SimulationState& state, int width, int height) {
  ViewState& view = state.View;
  const ParticleTable& t = state.Table;
  BuildRotationMatrix(view, view.Orientation);
  bool any = false;
  Extended minX = 0, maxX = 0, minZ = 0, maxZ = 0;
  for (int i = 1; i <= std::min(state.SlotCount, kSlotCount); ++i) {
    if (!state.IsPresent(i)) continue;
    const Projected p = ProjectPoint(view, t.DrawX[i], t.DrawY[i], t.DrawZ[i]);
    // One slot with an infinite or NaN coordinate would spoil the whole box, so it is passed over.
    if (!Finite(p.Xr, p.Zr)) continue;
    minX = any ? std::min(minX, p.Xr) : p.Xr;
    maxX = any ? std::max(maxX, p.Xr) : p.Xr;
    minZ = any ? std::min(minZ, p.Zr) : p.Zr;
    maxZ = any ? std::max(maxZ, p.Zr) : p.Zr;
    any = true;
  }
  if (!any) return false;

  const DotExtent dot = DotSize(view);
  int margin = kFitMargin;
  // The margin shrinks 20, 10, 5, 2, 1, 0 until both sides have room; the loop ends at 0 even if
  // they have none.
  while (margin > 0 && (Room(width, margin, dot) <= 0 || Room(height, margin, dot) <= 0))
    margin /= 2;
  const int roomX = Room(width, margin, dot);
  const int roomZ = Room(height, margin, dot);
  if (roomX < 0 || roomZ < 0) return false;

  // A model length of 1 is Scale/2 pixels: the wider extent decides.
  const Extended spanX = maxX - minX;
  const Extended spanZ = maxZ - minZ;
  Extended scale = view.Scale;
  // A span of 4 in a room of 58 pixels gives 2 * 58 / 4 = 29, and 4 * 29 / 2 is 58 again. When
  // both spans are positive the smaller scale wins, so the other side fits too.
  if (spanX > 0) scale = 2 * roomX / spanX;
  if (spanZ > 0) scale = spanX > 0 ? std::min(scale, 2 * roomZ / spanZ) : 2 * roomZ / spanZ;
  // The middle of the room for the dots' positions, and the box's middle onto it.
  const Extended middleX = (margin + dot.Before + (width - 1 - margin - dot.After)) / 2.0L;
  const Extended middleY = (margin + dot.Before + (height - 1 - margin - dot.After)) / 2.0L;
  // The box's middle is taken off in pixels: for a box from -1 to 3 at scale 10 that is 1 * 10 / 2
  // = 5.
  const Extended shiftX = middleX - view.CentreX - (minX + maxX) / 2 * scale / 2;
  const Extended shiftY = middleY - view.CentreY - (minZ + maxZ) / 2 * scale / 2;
  if (!std::isfinite(scale) || !Finite(shiftX, shiftY)) return false;
  view.Scale = scale;
  view.ShiftX = shiftX;
  view.ShiftY = shiftY;
  return true;
}

void FollowCentreOfMass(SimulationState& state) {
  ViewState& view = state.View;
  const ParticleTable& t = state.Table;
  Extended sumX = 0, sumY = 0, sumZ = 0;
  int count = 0;
  for (int i = 1; i <= std::min(state.SlotCount, kSlotCount); ++i) {
    if (!state.IsPresent(i)) continue;
    sumX += t.DrawX[i];
    sumY += t.DrawY[i];
    sumZ += t.DrawZ[i];
    ++count;
  }
  // Without this return the mean would divide by zero.
  if (count == 0) return;
  const Projected centre = ProjectPoint(view, sumX / count, sumY / count, sumZ / count);
  // A centre at Xr = 3 with scale 10 lies 15 pixels off, so the shift becomes -15.
  const Extended shiftX = -(centre.Xr * view.Scale / 2);
  const Extended shiftY = -(centre.Zr * view.Scale / 2);
  if (!Finite(shiftX, shiftY)) return;
  view.ShiftX = shiftX;
  view.ShiftY = shiftY;
}

}  // namespace orbenza
