#pragma once
// Trails: the last positions of every present slot, kept in model coordinates
// so that a trail turns, zooms and pans with the picture. Sampled after a step,
// drawn by DrawParticles under the dots as a line that fades towards black.

#include <cstdint>
#include <vector>

#include "state/SimulationState.h"
#include "views/DrawSurface.h"

namespace orbenza {

struct TrailSettings {
  int Every = 5;     // steps between two samples, at least 1
  int Length = 200;  // samples kept per slot, at least 1; the oldest is dropped first
  bool operator==(const TrailSettings&) const = default;
};

class Trails {
 public:
  struct Point {
    Extended X = 0, Y = 0, Z = 0;
  };

  explicit Trails(TrailSettings settings = {});

  const TrailSettings& Settings() const { return settings_; }
  // New settings; values below 1 count as 1. The trails are cleared.
  void SetSettings(TrailSettings settings);

  // Forgets every trail (a new configuration, a figure).
  void Clear();
  // After step number `step`: when it is a multiple of Every, appends the
  // position X, Y, Z of every present slot. A slot that is not present (never
  // was, or annihilated) loses its trail at every call.
  void Sample(const SimulationState& state, std::int64_t step);

  // The samples of `slot` (1..60), oldest first.
  std::vector<Point> Of(int slot) const;
  bool Empty() const;

 private:
  struct Ring {
    std::vector<Point> Points;  // capacity Length; Next is where the next sample goes
    std::size_t Next = 0;
    std::size_t Count = 0;
  };

  TrailSettings settings_;
  std::vector<Ring> rings_;  // index slot - 1
};

// `c` at `weight`/`total` of its brightness (0 < weight <= total).
Rgb Faded(Rgb c, int weight, int total);

// Draws the trail of every present slot with the current view.Rotation: a line
// through its samples, oldest first, on to the slot's drawn position, each
// segment in the slot's colour faded by its age. Segments with an end that has
// no screen position are left out.
void DrawTrails(SimulationState& state, const Trails& trails, DrawSurface& surface,
                bool taonMode);

}  // namespace orbenza
