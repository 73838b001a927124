#include "state/TrailStore.h"

#include <algorithm>

#include "state/SlotArray.h"

namespace orbenza {

void TrailStore::SetSettings(TrailSettings settings) {
  settings_.Every = std::max(settings.Every, 1);
  settings_.Length = std::max(settings.Length, 1);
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
    if (ring.Points.size() == ring.Points.capacity()) {
      // Doubling, but never beyond Length: a full trail holds no spare room.
      const std::size_t room = std::min(length, std::max<std::size_t>(16, 2 * ring.Points.size()));
      ring.Points.reserve(room);
      ring.Pixels.reserve(room);
    }
    ring.Points.push_back(p);
    ring.Pixels.emplace_back();
  } else {
    ring.Points[ring.Next] = p;
    ring.Next = (ring.Next + 1) % length;
  }
  ring.Unprojected = std::min(ring.Unprojected + 1, ring.Points.size());
}

void TrailStore::Drop(int slot) {
  if (rings_.empty()) return;
  Ring& ring = RingOf(slot);
  if (!ring.Points.empty()) ring = Ring{};  // its memory goes with it
}

std::vector<TrailStore::Point> TrailStore::Of(int slot) const {
  if (rings_.empty()) return {};
  const Ring& ring = rings_.at(static_cast<std::size_t>(slot - 1));
  std::vector<Point> points;
  points.reserve(ring.Points.size());
  for (std::size_t n = 0; n < ring.Points.size(); ++n) points.push_back(ring.Points[ring.At(n)]);
  return points;
}

std::size_t TrailStore::Size(int slot) const {
  return rings_.empty() ? 0 : rings_.at(static_cast<std::size_t>(slot - 1)).Points.size();
}

bool TrailStore::Empty() const {
  return std::all_of(rings_.begin(), rings_.end(), [](const Ring& r) { return r.Points.empty(); });
}

void TrailStore::UsePixelKey(const ProjectionKey& key) {
  // Equal values give equal pixels (+0 and -0 alike); a NaN never matches.
  if (pixelKeySet_ && key == pixelKey_) return;
  pixelKey_ = key;
  pixelKeySet_ = true;
  for (Ring& ring : rings_) ring.Unprojected = ring.Points.size();
}

}  // namespace orbenza
