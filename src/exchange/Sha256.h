#pragma once
// SHA-256 (FIPS 180-4) of a byte string, as 64 lower-case hex digits: the
// checksum that run summaries and sweep rows give of a configuration file.

#include <cstddef>
#include <string>

namespace orbenza::exchange {

std::string Sha256Hex(const void* data, std::size_t size);

}  // namespace orbenza::exchange
