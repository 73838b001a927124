/*
 * Rescales a view for another picture size and draws the current view into a fresh raster.
 */
#include "views/Render.h"

#include "views/Pictures.h"
#include "views/Projection.h"

namespace orbenza {

void FitView(ViewState& view, Extended factor, int width, int height) {
  view.Scale *= factor;
  view.ShiftX *= factor;
  view.ShiftY *= factor;
  SetCentre(view, width, height);
}

RasterSurface RenderPicture(SimulationState& state, int width, int height, bool taonMode) {
  RasterSurface surface(width, height);
  // Must precede Redraw, whose projection adds this centre; the state keeps it afterwards.
  SetCentre(state.View, width, height);
  Redraw(state, surface, taonMode);
  return surface;
}

}  // namespace orbenza
