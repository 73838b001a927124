// Any bytes as the start file: it names the characters up to its first CR or
// LF, or is refused beyond its size cap; the name written again reads back as
// itself.

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "state/Errors.h"
#include "state/StartFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbenza;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string folder = fuzz::ScratchFolder();
  SimulationState state;
  state.StartFilePath = folder + "/Start.-oz-";
  fuzz::WriteFile(state.StartFilePath, bytes);
  state.StartEntry = "before";
  try {
    FUZZ_CHECK(ReadStartFile(state), "an existing start file opens");
  } catch (const IoError& error) {
    FUZZ_CHECK(size > kStartFileMaxBytes, error.what());
    FUZZ_CHECK(state.StartEntry == "before", "a refused file leaves the entry");
    return 0;
  }
  FUZZ_CHECK(size <= kStartFileMaxBytes, "an oversized file is refused");
  FUZZ_CHECK(state.StartEntry == bytes.substr(0, bytes.find_first_of("\r\n")), state.StartEntry);

  state.CurrentFileName = state.StartEntry;
  WriteStartFile(state);
  const std::string entry = state.StartEntry;
  state.StartEntry.clear();
  FUZZ_CHECK(ReadStartFile(state) && state.StartEntry == entry, "a written entry reads back");
  return 0;
}
