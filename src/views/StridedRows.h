#pragma once
// Rows of a per-step record, kept in bounded memory at a stride that doubles as
// the run grows: the rows at the first step and at every Stride()-th step after
// it, as a batch run writes them with "--every Stride()". When a row would
// exceed the capacity, the rows at odd multiples of the stride are dropped and
// the stride doubles. The latest row is always kept beside them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace orbenza {

template <class Row>
class StridedRows {
 public:
  // `capacity`: rows kept at the stride, at least 2.
  explicit StridedRows(std::size_t capacity) : capacity_(capacity < 2 ? 2 : capacity) {
    rows_.reserve(capacity_);
  }

  void Clear() {
    rows_.clear();
    latest_.reset();
    stride_ = 1;
  }

  // The row of `step`; steps increase. Allocates nothing after the first
  // `capacity` rows.
  void Add(std::int64_t step, const Row& row) {
    latest_.emplace(step, row);
    if (!rows_.empty() && (step - rows_.front().first) % stride_ != 0) return;
    if (rows_.size() == capacity_) {
      Thin();
      if ((step - rows_.front().first) % stride_ != 0) return;
    }
    rows_.emplace_back(step, row);
  }

  // Forgets the rows of `step` and after (an undone run); the latest row is
  // then the last one kept at the stride.
  void CutFrom(std::int64_t step) {
    while (!rows_.empty() && rows_.back().first >= step) rows_.pop_back();
    if (rows_.empty())
      latest_.reset();
    else
      latest_ = rows_.back();
  }

  bool Empty() const { return !latest_.has_value(); }
  std::int64_t Stride() const { return stride_; }
  // (step, row) pairs in step order.
  const std::vector<std::pair<std::int64_t, Row>>& Rows() const { return rows_; }
  // The last row added, at the stride or not.
  const std::optional<std::pair<std::int64_t, Row>>& Latest() const { return latest_; }

 private:
  void Thin() {
    const std::int64_t first = rows_.front().first;
    stride_ *= 2;
    std::size_t kept = 0;
    for (auto& entry : rows_)
      if ((entry.first - first) % stride_ == 0) rows_[kept++] = std::move(entry);
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(kept), rows_.end());
  }

  std::size_t capacity_;
  std::int64_t stride_ = 1;
  std::vector<std::pair<std::int64_t, Row>> rows_;
  std::optional<std::pair<std::int64_t, Row>> latest_;
};

}  // namespace orbenza
