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
  const ViewState& view = state.View;
  const auto& m = view.Rotation.m;
  const TrailStore::ProjectionKey key = {
      m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2],
      view.Scale, static_cast<Extended>(view.CentreX), static_cast<Extended>(view.CentreY),
      view.ShiftX, view.ShiftY};
  const auto project = [&view](const TrailStore::Point& p) {
    const Projected q = ProjectPoint(view, p.X, p.Y, p.Z);
    return TrailStore::Pixel{q.Sx, q.Sy, q.OnScreen};
  };
  for (int slot = 1; slot <= std::min(state.SlotCount, kSlotCount); ++slot) {
    if (!state.IsPresent(slot)) continue;
    const std::size_t samples = state.Trails.Size(slot);
    if (samples == 0) continue;
    const Rgb colour = SlotColour(state, slot, taonMode);
    // Segment n joins point n and n + 1 of the samples followed by the drawn
    // position; the newest is the brightest. Only a segment between two runs
    // of samples can cover a pixel: one within a run has both ends on one
    // pixel, or none on the screen, and one with an end off the screen is
    // left out.
    const int segments = static_cast<int>(samples);
    bool started = false;
    TrailStore::Pixel from;
    const auto segment = [&](const TrailStore::Pixel& to, std::size_t first) {
      if (started && from.OnScreen && to.OnScreen) {
        surface.SetPenColor(Faded(colour, static_cast<int>(first), segments + 1));
        surface.MoveTo(from.X, from.Y);
        surface.LineTo(to.X, to.Y);
      }
      from = to;
      started = true;
    };
    state.Trails.ForEachRun(slot, key, project, segment);
    segment(project({t.DrawX[slot], t.DrawY[slot], t.DrawZ[slot]}), samples);
  }
}

}  // namespace orbenza
