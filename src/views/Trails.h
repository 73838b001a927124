#pragma once
// Trails: the last positions of every present slot (state.Trails), kept in
// model coordinates so that a trail turns, zooms and pans with the picture.
// Sampled after a step; DrawParticles draws them under the dots, as lines that
// fade towards black, while View.ShowTrails is set.

#include <cstdint>

#include "state/SimulationState.h"
#include "views/DrawSurface.h"

namespace orbenza {

// After step number `step` of `state`: when it is a multiple of Every, adds the
// position X, Y, Z of every present slot to `trails`. A slot that is not present
// (never was, or annihilated) loses its trail at every call.
void SampleTrails(TrailStore& trails, const SimulationState& state, std::int64_t step);

// `c` at `weight`/`total` of its brightness (0 < weight <= total).
Rgb Faded(Rgb c, int weight, int total);

// Draws the trail of every present slot with the current view.Rotation: a line
// through its samples, oldest first, on to the slot's drawn position, each
// segment in the slot's colour faded by its age. Segments with an end that has
// no screen position are left out. Only the samples added since the last
// drawing are projected, unless the projection has changed since, and the
// drawing walks the trail's pixel changes, not its samples.
void DrawTrails(SimulationState& state, DrawSurface& surface, bool taonMode);

}  // namespace orbenza
