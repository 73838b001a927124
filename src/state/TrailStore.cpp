/*
 * Keeps each slot's latest samples in a ring that grows up to Length and then overwrites its
 * oldest entry. The rings are made by the first Append, so a store without samples holds none, and
 * reading or dropping then returns early. Next stays 0 until a ring is full, which lets Of use the
 * same two copies for full and partly filled rings.
 */
#include "state/TrailStore.h"

#include <algorithm>

#include "state/SlotArray.h"

namespace orbenza {

void TrailStore::SetSettings(TrailSettings settings) {
  settings_.Every = std::max(settings.Every, 1);
  settings_.Length = std::max(settings.Length, 1);
  // Old rings can't be kept: their size and Next belong to the previous Length.
  Clear();
}

void TrailStore::Clear() { rings_.clear(); }

TrailStore::Ring& TrailStore::RingOf(int slot) {
  if (rings_.empty()) rings_.resize(kSlotCount);
  return rings_.at(static_cast<std::size_t>(slot - 1));
}

void TrailStore::Append(int slot, const Point& p) {
  Ring& ring = RingOf(slot);
  const auto length = static_cast<std::size_t>(settings_.Length);
  if (ring.Points.size() < length) {
    ring.Points.push_back(p);
    return;
  }
  // With Length 3, the fourth sample replaces the first: the ring holds 4, 2, 3 and Next becomes
  // 1.
  ring.Points[ring.Next] = p;
  ring.Next = (ring.Next + 1) % length;
}

void TrailStore::Drop(int slot) {
  if (rings_.empty()) return;
  Ring& ring = RingOf(slot);
  ring.Points.clear();
  // A refilled ring must start at 0, or Of would split it in the wrong place.
  ring.Next = 0;
}

std::vector<TrailStore::Point> TrailStore::Of(int slot) const {
  if (rings_.empty()) return {};
  const Ring& ring = rings_.at(static_cast<std::size_t>(slot - 1));
  // From Next to the end come the oldest samples, then those before Next: 4, 2, 3 with Next 1
  // gives 2, 3, 4.
  std::vector<Point> points(ring.Points.begin() + static_cast<std::ptrdiff_t>(ring.Next),
                            ring.Points.end());
  points.insert(points.end(), ring.Points.begin(),
                ring.Points.begin() + static_cast<std::ptrdiff_t>(ring.Next));
  return points;
}

bool TrailStore::Empty() const {
  return std::all_of(rings_.begin(), rings_.end(), [](const Ring& r) { return r.Points.empty(); });
}

}  // namespace orbenza
