#pragma once
// The commands that turn, zoom and pan the picture, named for what they do.
// Those that end with a drawing take the surface and the mode (taonMode:
// Taoscope selected) and draw the current view (Redraw).

#include "state/SimulationState.h"
#include "views/DrawSurface.h"

namespace orbenza {

// The axis of a turn: an angle of AngleSet.
enum class ViewAxis { Teta, Psi, Phi };
// The mouse button of a drag: the right one turns about the depth axis and
// zooms; the left or middle one turns about the two screen axes.
enum class DragButton { Right, LeftOrMiddle };
enum class PanDirection { Left, Right, Up, Down };

// Adds `angle` (radians) to the axis's component of Spin, then draws: the
// structure turned by Spin, or the particles after adding Spin's component to
// the Orientation. The component is 0 afterwards.
void RotateAboutAxis(SimulationState& state, DrawSurface& surface, bool taonMode, ViewAxis axis,
                     Extended angle);
// Spin = 0 on every axis, then draws.
void StopSpin(SimulationState& state, DrawSurface& surface, bool taonMode);
// Scale + 3 * ZoomStep, then draws.
void ZoomIn(SimulationState& state, DrawSurface& surface, bool taonMode);
// Scale - 3 * ZoomStep while Scale >= 9 * ZoomStep, else Scale / ZoomStep; then draws.
void ZoomOut(SimulationState& state, DrawSurface& surface, bool taonMode);

// Where a drag with `button` started (screen pixels).
void BeginDrag(SimulationState& state, DragButton button, int x, int y);
// Ends the drag at (x, y): turns (and, with the right button, zooms) by the
// dragged pixels times AngleStep and ZoomStep, then draws. Spin is kept only
// in the structure view with SpinOn.
void EndDrag(SimulationState& state, DrawSurface& surface, bool taonMode, DragButton button, int x,
             int y);

// Moves the picture by ShiftStep pixels, then draws.
void Pan(SimulationState& state, DrawSurface& surface, bool taonMode, PanDirection d);
// Scale back to kDefaultScale and no pan, the turn kept; then draws.
void CentreView(SimulationState& state, DrawSurface& surface, bool taonMode);

// Positions 0..10 of the step-size slider set AngleStep and ZoomStep from the
// table; any other position changes nothing. No drawing.
void SetStepSizes(ViewState& view, int position);
// SpinOn = on ("ShowSpin"), no drawing.
void SetSpinKept(ViewState& view, bool on);
// ShowNumbers = on ("Show Numbers of Points"), then draws.
void SetShowNumbers(SimulationState& state, DrawSurface& surface, bool taonMode, bool on);

}  // namespace orbenza
