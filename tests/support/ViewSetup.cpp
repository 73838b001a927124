/*
 * Builds a state with the full slot count and fixed view settings.
 */
#include "support/ViewSetup.h"

#include "views/Projection.h"

namespace orbenza::testing {

SimulationState StartedState(int areaWidth, int areaHeight) {
  SimulationState s;
  s.SlotCount = kSlotCount;
  ViewState& v = s.View;
  SetCentre(v, areaWidth, areaHeight);
  v.Scale = 120;
  v.Spin = {};
  // Spin must be reset first, since it is the input here.
  BuildRotationMatrix(v, v.Spin);
  v.ShiftStep = 5;
  v.ZoomStep = 3;
  v.AngleStep = 0.01L;
  return s;
}

}  // namespace orbenza::testing
