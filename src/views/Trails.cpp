#include "views/Trails.h"

#include <algorithm>

#include "views/Projection.h"
#include "views/SlotColours.h"

namespace orbenza {

Trails::Trails(TrailSettings settings) : rings_(kSlotCount) { SetSettings(settings); }

void Trails::SetSettings(TrailSettings settings) {
  settings_.Every = std::max(settings.Every, 1);
  settings_.Length = std::max(settings.Length, 1);
  for (Ring& ring : rings_) ring.Points.assign(static_cast<std::size_t>(settings_.Length), {});
  Clear();
}

void Trails::Clear() {
  for (Ring& ring : rings_) ring.Next = ring.Count = 0;
}

void Trails::Sample(const SimulationState& state, std::int64_t step) {
  const bool due = step % settings_.Every == 0;
  const ParticleTable& t = state.Table;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    Ring& ring = rings_[static_cast<std::size_t>(slot - 1)];
    if (slot > state.SlotCount || !state.IsPresent(slot)) {
      ring.Next = ring.Count = 0;
      continue;
    }
    if (!due) continue;
    ring.Points[ring.Next] = {t.X[slot], t.Y[slot], t.Z[slot]};
    ring.Next = (ring.Next + 1) % ring.Points.size();
    ring.Count = std::min(ring.Count + 1, ring.Points.size());
  }
}

std::vector<Trails::Point> Trails::Of(int slot) const {
  const Ring& ring = rings_.at(static_cast<std::size_t>(slot - 1));
  std::vector<Point> points;
  points.reserve(ring.Count);
  const std::size_t size = ring.Points.size();
  for (std::size_t n = 0; n < ring.Count; ++n)
    points.push_back(ring.Points[(ring.Next + size - ring.Count + n) % size]);
  return points;
}

bool Trails::Empty() const {
  return std::all_of(rings_.begin(), rings_.end(), [](const Ring& r) { return r.Count == 0; });
}

Rgb Faded(Rgb c, int weight, int total) {
  auto part = [&](std::uint8_t v) { return static_cast<std::uint8_t>(v * weight / total); };
  return {part(c.R), part(c.G), part(c.B)};
}

void DrawTrails(SimulationState& state, const Trails& trails, DrawSurface& surface,
                bool taonMode) {
  const ParticleTable& t = state.Table;
  for (int slot = 1; slot <= std::min(state.SlotCount, kSlotCount); ++slot) {
    if (!state.IsPresent(slot)) continue;
    std::vector<Trails::Point> points = trails.Of(slot);
    if (points.empty()) continue;
    points.push_back({t.DrawX[slot], t.DrawY[slot], t.DrawZ[slot]});
    const Rgb colour = SlotColour(state, slot, taonMode);
    // Segment n joins points n and n + 1; the newest is the brightest.
    const int segments = static_cast<int>(points.size()) - 1;
    Projected from = ProjectPoint(state.View, points[0].X, points[0].Y, points[0].Z);
    for (int n = 0; n < segments; ++n) {
      const Trails::Point& next = points[static_cast<std::size_t>(n) + 1];
      const Projected to = ProjectPoint(state.View, next.X, next.Y, next.Z);
      if (from.OnScreen && to.OnScreen) {
        surface.SetPenColor(Faded(colour, n + 1, segments + 1));
        surface.MoveTo(from.Sx, from.Sy);
        surface.LineTo(to.Sx, to.Sy);
      }
      from = to;
    }
  }
}

}  // namespace orbenza
