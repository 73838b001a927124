#pragma once
// The commands that turn, zoom and pan the picture. Those that end with a
// drawing take the surface and the mode.

#include "state/SimulationState.h"
#include "views/DrawSurface.h"

namespace orbenza {

enum class RotationButton { VazTeta, VazTeta1, VazPsi, VazPsi1, VazPhi, VazPhi1 };
enum class MouseButton { Right, Other };  // Other: left or middle
enum class PanDirection { Left, Right, Up, Down };

void RotationButtonClick(SimulationState& state, DrawSurface& surface, bool taonMode,
                         RotationButton button);
void VazStopClick(SimulationState& state, DrawSurface& surface, bool taonMode);
void VazForvardClick(SimulationState& state, DrawSurface& surface, bool taonMode);
void VazBackClick(SimulationState& state, DrawSurface& surface, bool taonMode);

void MousePress(SimulationState& state, MouseButton button, int x, int y);
void MouseRelease(SimulationState& state, DrawSurface& surface, bool taonMode, MouseButton button,
                  int x, int y);

void PanCommand(SimulationState& state, DrawSurface& surface, bool taonMode, PanDirection d);
void MoveToCenter(SimulationState& state, DrawSurface& surface, bool taonMode);

// Positions 0..10 set AngleStep and ZoomStep from the table; any other position
// changes nothing. No drawing.
void TrackBarChange(ViewState& view, int position);
// "ShowSpin": SpinOn = ticked, no drawing.
void ShowSpinChange(ViewState& view, bool ticked);
// "Show Numbers of Points": ShowNumbers = ticked, then Redraw.
void ShowNumbersChange(SimulationState& state, DrawSurface& surface, bool taonMode, bool ticked);

}  // namespace orbenza
