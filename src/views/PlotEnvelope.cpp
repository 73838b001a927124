/*
 * Condenses a growing series of step/value samples into a fixed number of equal-width buckets that
 * keep extremes and end values. When a step lies past the last bucket, neighbours are merged and
 * the width doubles, so memory stays constant while resolution drops. Reduce then groups the
 * buckets into at most the requested number of columns for drawing. Buckets from used_ onwards
 * stay empty, which Clear and Add rely on.
 */
#include "views/PlotEnvelope.h"

#include <cmath>

namespace orbenza {

PlotEnvelope::PlotEnvelope(std::size_t capacity)
    : buckets_(capacity < 2 ? 2 : capacity + capacity % 2) {}

void PlotEnvelope::Clear() {
  for (std::size_t b = 0; b < used_; ++b) buckets_[b] = Bucket{};
  used_ = 0;
  first_ = last_ = 0;
  width_ = 1;
  started_ = false;
}

// `later` must follow `into` in step order, because First stays and Last is replaced.
void PlotEnvelope::Merge(Bucket& into, const Bucket& later) {
  if (!later.Filled) return;
  if (!into.Filled) {
    into = later;
    return;
  }
  if (later.Min < into.Min) into.Min = later.Min;
  if (later.Max > into.Max) into.Max = later.Max;
  into.Last = later.Last;
}

// Works in place, since pair 2b, 2b+1 is read before any write reaches it. With 5 used buckets, 3
// remain and the last is copied alone.
void PlotEnvelope::Halve() {
  const std::size_t halves = (used_ + 1) / 2;
  for (std::size_t b = 0; b < halves; ++b) {
    Bucket merged = buckets_[2 * b];
    if (2 * b + 1 < used_) Merge(merged, buckets_[2 * b + 1]);
    buckets_[b] = merged;
  }
  for (std::size_t b = halves; b < used_; ++b) buckets_[b] = Bucket{};
  used_ = halves;
  width_ *= 2;
}

void PlotEnvelope::Add(std::int64_t step, double value) {
  if (!started_) {
    started_ = true;
    first_ = last_ = step;
  }
  if (step < last_) return;
  // With 4 buckets of width 1 from step 0, step 9 gives index 9, then 4, then 2 at width 4.
  std::int64_t index = (step - first_) / width_;
  while (index >= static_cast<std::int64_t>(buckets_.size())) {
    Halve();
    index = (step - first_) / width_;
  }
  last_ = step;
  used_ = static_cast<std::size_t>(index) + 1;
  // A NaN still extends the covered range but leaves its bucket's values alone.
  if (std::isnan(value)) return;
  Merge(buckets_[used_ - 1], Bucket{value, value, value, value, true});
}

bool PlotEnvelope::CutFrom(std::int64_t step) {
  if (!started_ || step <= first_) {
    Clear();
    return false;
  }
  if (step > last_) return true;
  // The buckets that hold steps before `step`.
  const auto kept = static_cast<std::size_t>((step - 1 - first_) / width_ + 1);
  for (std::size_t b = kept; b < used_; ++b) buckets_[b] = Bucket{};
  used_ = kept;
  // Lets Add accept `step` again, as it drops anything before last_.
  last_ = step - 1;
  return true;
}

std::vector<PlotPoint> PlotEnvelope::Reduce(int columns) const {
  std::vector<PlotPoint> points;
  if (!started_ || columns < 1) return points;
  const std::int64_t range = last_ - first_ + 1;
  const std::int64_t spread = range < columns ? range : columns;
  const auto flush = [&points](std::int64_t step, const Bucket& column) {
    if (!column.Filled) return;
    const double x = static_cast<double>(step);
    if (column.Min == column.Max) {
      points.push_back({x, column.Min});
      return;
    }
    // The order of the two extremes follows the column's overall direction, so the joined line
    // keeps its trend.
    const bool rising = column.First <= column.Last;
    points.push_back({x, rising ? column.Min : column.Max});
    points.push_back({x, rising ? column.Max : column.Min});
  };
  Bucket column;
  std::int64_t columnIndex = -1;
  std::int64_t columnStep = first_;
  for (std::size_t b = 0; b < used_; ++b) {
    const std::int64_t start = first_ + static_cast<std::int64_t>(b) * width_;
    const std::int64_t index = (start - first_) * spread / range;
    if (index != columnIndex) {
      flush(columnStep, column);
      column = Bucket{};
      columnIndex = index;
      columnStep = start;
    }
    Merge(column, buckets_[b]);
  }
  flush(columnStep, column);
  return points;
}

}  // namespace orbenza
