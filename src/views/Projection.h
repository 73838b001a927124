#pragma once
// Rotation matrix and parallel projection shared by both pictures.

#include "state/SimulationState.h"

namespace orbenza {

// view.Rotation = Rx(Teta) * Ry(Psi) * Rz(Phi).
void BuildRotationMatrix(ViewState& view, const AngleSet& angles);

struct Projected {
  Extended Xr = 0, Yr = 0, Zr = 0;  // turned coordinates; Yr is the depth
  std::int32_t Sx = 0, Sy = 0;      // screen position, nearest integer, halves to even
  bool OnScreen = false;            // false when sx or sy is not finite or outside int32: not drawn
};

// Turns (x, y, z) by view.Rotation and maps it to the screen:
// sx = CentreX + xr*Scale/2 + ShiftX; sy = CentreY + zr*Scale/2 + ShiftY.
Projected ProjectPoint(const ViewState& view, Extended x, Extended y, Extended z);

// CentreX = half the window's outer width, CentreY = half the top of the bottom
// panel, each rounded to nearest, halves to even.
void SetCentre(ViewState& view, int outerWidth, int panelTop);

}  // namespace orbenza
