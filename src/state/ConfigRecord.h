#pragma once
// The 6688-byte record of a configuration file (*.orbz) and its field offsets.

#include <array>
#include <cstddef>
#include <cstdint>

namespace orbenza {

inline constexpr std::size_t kConfigRecordSize = 6688;
inline constexpr std::size_t kExtendedSize = 10;  // bytes of one extended value in a file

// Byte offsets of the fields; arrays hold slot 1 first, 10 bytes a value, in
// the order of kStoredSlotValues (state/SimulationState.h).
namespace record_offset {
inline constexpr std::size_t AnnDistance = 0;
inline constexpr std::size_t Dt = 10;
inline constexpr std::size_t AnnEnabled = 20;
inline constexpr std::size_t Reserved1 = 21;  // 3 bytes
inline constexpr std::size_t A = 24;
inline constexpr std::size_t B = 624;
inline constexpr std::size_t C = 1224;
inline constexpr std::size_t D = 1824;
inline constexpr std::size_t F = 2424;
inline constexpr std::size_t X = 3024;
inline constexpr std::size_t Y = 3624;
inline constexpr std::size_t Z = 4224;
inline constexpr std::size_t Ux = 4824;
inline constexpr std::size_t Uy = 5424;
inline constexpr std::size_t Uz = 6024;
inline constexpr std::size_t Present = 6624;  // 60 flags, one byte each
inline constexpr std::size_t Reserved2 = 6684;  // 4 bytes
}  // namespace record_offset

// Raw bytes of one record. Reserved bytes are carried from the last record read.
struct ConfigRecord {
  std::array<std::uint8_t, kConfigRecordSize> Bytes{};
};

}  // namespace orbenza
