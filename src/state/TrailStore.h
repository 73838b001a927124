#pragma once
// The trails' memory: for every slot its last sampled positions, in model
// coordinates, oldest first. Empty until sampled; what is sampled and how it is
// drawn is views/Trails.h.

#include <cstddef>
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
  bool Empty() const;

 private:
  struct Ring {
    std::vector<Point> Points;  // up to Length; Next is where the next sample goes once full
    std::size_t Next = 0;
  };
  Ring& RingOf(int slot);

  TrailSettings settings_;
  std::vector<Ring> rings_;  // index slot - 1; made at the first sample
};

}  // namespace orbenza
