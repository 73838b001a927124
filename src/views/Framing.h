#pragma once
// Framing the particle view: Fit All and Follow Centre of Mass. Both act on
// the particle view's present slots, through the view's orientation, and change
// only Scale, ShiftX and ShiftY.

#include "state/SimulationState.h"

namespace orbenza {

// Pixels kept free at each edge of the area by FitAll.
inline constexpr int kFitMargin = 20;

// The pixels a dot covers around its screen position: from -Before to +After.
struct DotExtent {
  int Before = 0;
  int After = 1;
};
DotExtent DotSize(const ViewState& view);

// Sets Scale, ShiftX and ShiftY so that every present slot's dot lies inside
// the area of width x height pixels, kFitMargin from each edge (less when the
// area is too small), centred; the orientation is kept. Scale stays when all
// present slots project to one point; nothing changes without a present slot
// with finite coordinates, or when the area has no room. Returns whether it
// changed the view.
bool FitAll(SimulationState& state, int width, int height);

// Sets ShiftX and ShiftY so that the centre of mass of the present slots (the
// mean of their drawn positions, every slot weighing the same) projects onto
// (CentreX, CentreY). Leaves the shifts when no slot is present or the centre
// is not finite. Uses view.Rotation as it stands.
void FollowCentreOfMass(SimulationState& state);

}  // namespace orbenza
