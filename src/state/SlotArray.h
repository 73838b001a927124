#pragma once
// A per-slot array of the particle table, indexed by slot number 1..kSlotCount.

#include <array>
#include <cassert>
#include <cstddef>

namespace orbenza {

inline constexpr int kSlotCount = 60;  // capacity of every per-slot array

template <typename T>
class SlotArray {
 public:
  // slot: 1..kSlotCount
  T& operator[](int slot) {
    assert(slot >= 1 && slot <= kSlotCount);
    return values_[static_cast<std::size_t>(slot - 1)];
  }
  const T& operator[](int slot) const {
    assert(slot >= 1 && slot <= kSlotCount);
    return values_[static_cast<std::size_t>(slot - 1)];
  }
  void Fill(const T& value) { values_.fill(value); }
  // Contiguous storage, slot 1 first.
  T* data() { return values_.data(); }
  const T* data() const { return values_.data(); }
  bool operator==(const SlotArray&) const = default;

 private:
  std::array<T, kSlotCount> values_{};
};

}  // namespace orbenza
