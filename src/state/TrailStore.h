#pragma once
// The trails' memory: for every slot its last sampled positions, in model
// coordinates, oldest first. Empty until sampled; what is sampled and how it is
// drawn is views/Trails.h.
//
// Beside each sample the store keeps the pixel it was last drawn at, so that a
// drawing projects only the samples added since the one before, as long as the
// projection stays the same (ProjectionKey). A slot's memory is at most
// Length samples of 60 bytes each (the position and its pixel), allocated as
// the trail grows and never beyond Length.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "state/Extended.h"

namespace orbenza {

struct TrailSettings {
  int Every = 5;     // steps between two samples, at least 1
  int Length = 200;  // samples kept per slot, at least 1; the oldest goes first
  bool operator==(const TrailSettings&) const = default;
};

class TrailStore {
 public:
  struct Point {
    Extended X = 0, Y = 0, Z = 0;
  };
  // A sample's place on the screen; OnScreen false: it has none (not drawn).
  struct Pixel {
    std::int32_t X = 0, Y = 0;
    bool OnScreen = false;
  };
  // Everything a sample's pixel depends on besides its position (the view's
  // rotation, scale, centre and shifts), compared by value.
  using ProjectionKey = std::array<Extended, 14>;

  const TrailSettings& Settings() const { return settings_; }
  // New settings; values below 1 count as 1. Every trail is cleared.
  void SetSettings(TrailSettings settings);

  // Forgets every trail.
  void Clear();
  // Slot 1..60: adds a sample, dropping the oldest beyond Length; forgets its trail.
  void Append(int slot, const Point& p);
  void Drop(int slot);

  // The samples of `slot`, oldest first.
  std::vector<Point> Of(int slot) const;
  std::size_t Size(int slot) const;
  bool Empty() const;

  // Gives every sample of `slot` its pixel under the projection `key`:
  // `project` is called for the samples that have none under it (all of them
  // when the key differs from the last one used, else the newest ones), then
  // `visit` for every sample's pixel, oldest first.
  template <class Project, class Visit>
  void ForEachPixel(int slot, const ProjectionKey& key, Project project, Visit visit);

 private:
  struct Ring {
    std::vector<Point> Points;   // up to Length; Next is where the next sample goes once full
    std::vector<Pixel> Pixels;   // Pixels[k] belongs to Points[k]
    std::size_t Next = 0;
    std::size_t Unprojected = 0;  // the newest samples without a pixel under pixelKey_
    // The physical index of the n-th sample, oldest first.
    std::size_t At(std::size_t n) const {
      const std::size_t k = Next + n;
      return k < Points.size() ? k : k - Points.size();
    }
  };
  Ring& RingOf(int slot);
  // Every sample without a pixel when `key` is not the key of the pixels kept.
  void UsePixelKey(const ProjectionKey& key);

  TrailSettings settings_;
  std::vector<Ring> rings_;  // index slot - 1; made at the first sample
  ProjectionKey pixelKey_{};
  bool pixelKeySet_ = false;
};

template <class Project, class Visit>
void TrailStore::ForEachPixel(int slot, const ProjectionKey& key, Project project, Visit visit) {
  if (rings_.empty()) return;
  UsePixelKey(key);
  Ring& ring = rings_.at(static_cast<std::size_t>(slot - 1));
  const std::size_t size = ring.Points.size();
  for (std::size_t n = size - ring.Unprojected; n < size; ++n) {
    const std::size_t k = ring.At(n);
    ring.Pixels[k] = project(ring.Points[k]);
  }
  ring.Unprojected = 0;
  for (std::size_t n = 0; n < size; ++n) visit(ring.Pixels[ring.At(n)]);
}

}  // namespace orbenza
