#pragma once
// Tables indexed by an enum class whose enumerators run 0, 1, 2, ... as
// declared: one entry for each enumerator, in the enumerators' order.

#include <cstddef>
#include <type_traits>

namespace orbenza {

// The entry of `table` for `value`; `fallback` for a value that is none of the
// enumerators (one made by a cast).
template <typename Enum, typename T, std::size_t N>
constexpr T EnumEntry(const T (&table)[N], Enum value, std::type_identity_t<T> fallback) {
  static_assert(std::is_enum_v<Enum>);
  const auto k = static_cast<std::size_t>(value);
  return k < N ? table[k] : fallback;
}

}  // namespace orbenza
