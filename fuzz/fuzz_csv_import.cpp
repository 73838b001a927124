// Any bytes as the CSV table of orbenza-cli's import. A table that is read
// must export to text that imports to the same table; a refused one must be
// refused with TableError naming the input.

#include <cstdint>
#include <memory>
#include <string>

#include "exchange/CsvTable.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbenza;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto state = std::make_unique<SimulationState>();
  try {
    exchange::ParseTable(text, "in.csv", *state);
  } catch (const exchange::TableError& e) {
    FUZZ_CHECK(std::string_view(e.what()).substr(0, 7) == "in.csv:", e.what());
    return 0;
  }
  const std::string exported = exchange::FormatTable(*state);
  auto again = std::make_unique<SimulationState>();
  try {
    exchange::ParseTable(exported, "out.csv", *again);
  } catch (const exchange::TableError& e) {
    fuzz::Failed("an exported table imports", std::string(e.what()) + "\n" + exported);
  }
  FUZZ_CHECK(exchange::FormatTable(*again) == exported, exported);
  return 0;
}
