#pragma once
// Pictures made off the window: the current view of a state drawn into a
// raster of a chosen size, with the window's rule for the centre.

#include "state/SimulationState.h"
#include "views/RasterSurface.h"

namespace orbenza {

// The view for a drawing area `factor` times as large, `width` x `height`
// pixels: Scale and both shifts times `factor`, the centre that of the new
// area (half its width and height, rounded half to even). Factor 1 at the
// area's own size changes nothing.
void FitView(ViewState& view, Extended factor, int width, int height);

// Centres the view in a width x height area as the window does for a drawing
// area of that size, then draws the current view (Redraw) into a new raster.
RasterSurface RenderPicture(SimulationState& state, int width, int height, bool taonMode);

}  // namespace orbenza
