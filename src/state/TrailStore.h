#pragma once
// The trails' memory: for every slot its last sampled positions, in model
// coordinates, oldest first. Empty until sampled; what is sampled and how it is
// drawn is views/Trails.h.
//
// Beside the samples the store keeps where they were last drawn, as runs of
// consecutive samples on one pixel, so that a drawing projects only the
// samples added since the one before while the projection stays the same
// (ProjectionKey), and walks one entry per pixel change rather than one per
// sample. A slot's memory is at most Length samples of 48 bytes each and one
// run of 16 bytes per pixel change among them, allocated as the trail grows.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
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

  // The pixels of `slot`'s samples under the projection `key`, oldest first,
  // as runs: `visit(pixel, first)` for each run of consecutive samples on the
  // same pixel (every sample without a pixel counts as one), `first` being the
  // number of its first sample (0 for the oldest). `project` gives the pixel of
  // a sample; it is called for the samples not yet projected under `key` (all
  // of them when the key differs from the last one used, else the newest).
  template <class Project, class Visit>
  void ForEachRun(int slot, const ProjectionKey& key, Project project, Visit visit);

 private:
  struct Run {
    std::uint64_t First = 0;  // number of the run's first sample since the ring began
    std::int32_t X = 0, Y = 0;
    bool OnScreen = false;
  };
  struct Ring {
    std::vector<Point> Points;  // up to Length; Next is where the next sample goes once full
    std::size_t Next = 0;
    std::uint64_t Appended = 0;   // samples ever added; the oldest kept is Appended - size
    std::size_t Unprojected = 0;  // the newest samples not in Runs yet
    std::deque<Run> Runs;         // from the oldest kept sample on
    // The physical index of the n-th sample, oldest first.
    std::size_t At(std::size_t n) const {
      const std::size_t k = Next + n;
      return k < Points.size() ? k : k - Points.size();
    }
  };
  Ring& RingOf(int slot);
  // Every sample unprojected when `key` is not the key of the runs kept.
  void UseProjection(const ProjectionKey& key);
  static void AddToRuns(Ring& ring, const Pixel& pixel, std::uint64_t sample);

  TrailSettings settings_;
  std::vector<Ring> rings_;  // index slot - 1; made at the first sample
  ProjectionKey runsKey_{};
  bool runsKeySet_ = false;
};

template <class Project, class Visit>
void TrailStore::ForEachRun(int slot, const ProjectionKey& key, Project project, Visit visit) {
  if (rings_.empty()) return;
  UseProjection(key);
  Ring& ring = rings_.at(static_cast<std::size_t>(slot - 1));
  const std::size_t size = ring.Points.size();
  const std::uint64_t oldest = ring.Appended - size;
  for (std::size_t n = size - ring.Unprojected; n < size; ++n)
    AddToRuns(ring, project(ring.Points[ring.At(n)]), oldest + n);
  ring.Unprojected = 0;
  for (const Run& run : ring.Runs) {
    const std::uint64_t first = run.First > oldest ? run.First - oldest : 0;
    visit(Pixel{run.X, run.Y, run.OnScreen}, static_cast<std::size_t>(first));
  }
}

}  // namespace orbenza
