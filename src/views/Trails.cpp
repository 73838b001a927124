/*
 * Records slot positions after steps and draws them as fading lines. SampleTrails appends X, Y, Z
 * to a TrailStore, and DrawTrails reads state.Trails and closes each line with DrawX, DrawY,
 * DrawZ, so that it ends at the drawn position.
 */
#include "views/Trails.h"

#include <algorithm>

#include "views/Projection.h"
#include "views/SlotColours.h"

namespace orbenza {

void SampleTrails(TrailStore& trails, const SimulationState& state, std::int64_t step) {
  // Only appending waits for a due step; dropping does not. Every is a divisor here and must not
  // be zero.
  const bool due = step % trails.Settings().Every == 0;
  const ParticleTable& t = state.Table;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    if (slot > state.SlotCount || !state.IsPresent(slot)) {
      trails.Drop(slot);
    } else if (due) {
      trails.Append(slot, {t.X[slot], t.Y[slot], t.Z[slot]});
    }
  }
}

Rgb Faded(Rgb c, int weight, int total) {
  // Multiplying first keeps the fraction: 200 at 1/4 gives 50, where dividing first would give 0.
  auto part = [&](std::uint8_t v) { return static_cast<std::uint8_t>(v * weight / total); };
  return {part(c.R), part(c.G), part(c.B)};
}

void DrawTrails(SimulationState& state, DrawSurface& surface, bool taonMode) {
  const ParticleTable& t = state.Table;
  for (int slot = 1; slot <= std::min(state.SlotCount, kSlotCount); ++slot) {
    if (!state.IsPresent(slot)) continue;
    std::vector<TrailStore::Point> points = state.Trails.Of(slot);
    if (points.empty()) continue;
    // `points` is a local copy, so the drawn position does not enter the stored trail.
    points.push_back({t.DrawX[slot], t.DrawY[slot], t.DrawZ[slot]});
    const Rgb colour = SlotColour(state, slot, taonMode);
    // Segment n joins points n and n + 1; the newest is the brightest.
    const int segments = static_cast<int>(points.size()) - 1;
    Projected from = ProjectPoint(state.View, points[0].X, points[0].Y, points[0].Z);
    for (int n = 0; n < segments; ++n) {
      const TrailStore::Point& next = points[static_cast<std::size_t>(n) + 1];
      const Projected to = ProjectPoint(state.View, next.X, next.Y, next.Z);
      if (from.OnScreen && to.OnScreen) {
        // Three samples and the drawn position make 3 segments at 1/4, 2/4 and 3/4 brightness, so
        // even the newest stays dimmer than the slot's colour.
        surface.SetPenColor(Faded(colour, n + 1, segments + 1));
        surface.MoveTo(from.Sx, from.Sy);
        surface.LineTo(to.Sx, to.Sy);
      }
      // Moves on even when nothing was drawn, so a later segment never bridges a point that is off
      // screen.
      from = to;
    }
  }
}

}  // namespace orbenza
