#pragma once
// The particle view and the structure view.

#include "state/SimulationState.h"
#include "views/DrawSurface.h"

namespace orbenza {

// Paints the whole area black; the brush stays black.
void ClearViewArea(DrawSurface& surface);

// Present slots as 2x2 dots, coloured by mode (taonMode: Taoscope selected),
// numbers after all dots when View.ShowNumbers; with View.ShowTrails the trails
// first, under the dots.
void DrawParticles(SimulationState& state, DrawSurface& surface, bool taonMode);

// Turns the 19 structure points in place by View.Spin, then draws the wire frame
// and, when View.ShowNumbers, the labels "1".."19".
void DrawStructure(SimulationState& state, DrawSurface& surface);

// DrawStructure in the structure view, DrawParticles otherwise.
void Redraw(SimulationState& state, DrawSurface& surface, bool taonMode);

}  // namespace orbenza
