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
    if (ring.Points.size() == ring.Points.capacity()) {
      // Doubling, but never beyond Length: a full trail holds no spare room.
      ring.Points.reserve(std::min(length, std::max<std::size_t>(16, 2 * ring.Points.size())));
    }
    ring.Points.push_back(p);
  } else {
    ring.Points[ring.Next] = p;
    ring.Next = (ring.Next + 1) % length;
    // The oldest sample went: so does a run that held only it.
    const std::uint64_t oldest = ring.Appended + 1 - length;
    if (ring.Runs.size() > 1 && ring.Runs[1].First <= oldest) ring.Runs.pop_front();
  }
  ++ring.Appended;
  ring.Unprojected = std::min(ring.Unprojected + 1, ring.Points.size());
  if (ring.Unprojected == ring.Points.size()) ring.Runs.clear();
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

void TrailStore::UseProjection(const ProjectionKey& key) {
  // Equal values give equal pixels (+0 and -0 alike); a NaN never matches.
  if (runsKeySet_ && key == runsKey_) return;
  runsKey_ = key;
  runsKeySet_ = true;
  for (Ring& ring : rings_) {
    ring.Unprojected = ring.Points.size();
    ring.Runs.clear();
  }
}

void TrailStore::AddToRuns(Ring& ring, const Pixel& pixel, std::uint64_t sample) {
  if (!ring.Runs.empty()) {
    const Run& last = ring.Runs.back();
    // Samples without a pixel join one run: no segment touching them is drawn.
    if (last.OnScreen == pixel.OnScreen &&
        (!pixel.OnScreen || (last.X == pixel.X && last.Y == pixel.Y)))
      return;
  }
  ring.Runs.push_back({sample, pixel.X, pixel.Y, pixel.OnScreen});
}

}  // namespace orbenza
