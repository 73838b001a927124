#pragma once
// The two built-in figures: the tetrahedral spiral (structure view) and the
// square of four taons (particle view).

#include "state/SimulationState.h"

namespace orbenza {

struct Point3 {
  Extended X = 0, Y = 0, Z = 0;
};

// Each coordinate (P1 * ratio + P2) / (ratio + 1).
Point3 DividePoint(double ratio, const Point3& p1, const Point3& p2);

// By state.DisplayMode: true builds the spiral into DrawX..Z[1..19]; false puts
// the square of four taons into slots 1..4. Draw entries not used become 0.
void GenerateFigure(SimulationState& state);

}  // namespace orbenza
