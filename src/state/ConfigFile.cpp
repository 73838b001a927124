// Reading and writing the configuration file: one 6688-byte record.

#include <algorithm>

#include "state/ConfigFile.h"
#include "state/Errors.h"
#include "state/FileIo.h"

namespace orbenza {

bool ReadConfiguration(SimulationState& state, const std::string& name, bool quiet) {
  int openError = 0;
  const std::optional<std::string> bytes = file_io::ReadPrefix(name, kConfigRecordSize, openError);
  if (!bytes) {
    if (quiet) return false;
    file_io::Fail(openError, name);
  }
  if (bytes->size() < kConfigRecordSize) throw IoError("Read beyond end of file: " + name);
  std::transform(bytes->begin(), bytes->end(), state.Record.Bytes.begin(),
                 [](char c) { return static_cast<std::uint8_t>(c); });
  return true;
}

void WriteConfiguration(SimulationState& state, const std::string& name) {
  SaveSnapshot(state);
  const auto& bytes = state.Record.Bytes;
  file_io::ReplaceFile(name,
                       std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace orbenza
