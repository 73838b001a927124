// Reading and writing the configuration file: one 6688-byte record.

#include <algorithm>

#include "state/ConfigFile.h"
#include "state/Errors.h"
#include "state/FileIo.h"

namespace orbenza {

namespace {

// The first record of `name`, or nothing (and the error number in `openError`)
// when the file cannot be opened; throws on every other failure.
std::optional<std::string> ReadRecord(const std::string& name, int& openError) {
  std::optional<std::string> bytes = file_io::ReadPrefix(name, kConfigRecordSize, openError);
  if (bytes && bytes->size() < kConfigRecordSize)
    throw IoError("Read beyond end of file: " + name);
  return bytes;
}

void TakeRecord(SimulationState& state, const std::string& bytes) {
  std::transform(bytes.begin(), bytes.end(), state.Record.Bytes.begin(),
                 [](char c) { return static_cast<std::uint8_t>(c); });
}

}  // namespace

void ReadConfiguration(SimulationState& state, const std::string& name) {
  int openError = 0;
  const std::optional<std::string> bytes = ReadRecord(name, openError);
  if (!bytes) file_io::Fail(openError, name);
  TakeRecord(state, *bytes);
}

bool ReadConfigurationIfPresent(SimulationState& state, const std::string& name) {
  int openError = 0;
  const std::optional<std::string> bytes = ReadRecord(name, openError);
  if (!bytes) return false;
  TakeRecord(state, *bytes);
  return true;
}

void WriteConfiguration(SimulationState& state, const std::string& name) {
  SaveSnapshot(state);
  const auto& bytes = state.Record.Bytes;
  file_io::ReplaceFile(name,
                       std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace orbenza
