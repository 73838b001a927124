#pragma once
// The start file: the name of the configuration opened at start-up, one line
// without a line end. Failures and writes as for the configuration file
// (state/ConfigFile.h).

#include <cstddef>
#include <string>

#include "state/SimulationState.h"

namespace orbenza {

// The start file's default place: $XDG_CONFIG_HOME/orbenza/Start.-oz-
// (~/.config/orbenza/Start.-oz- when unset); the folder is created when missing.
std::string DefaultStartFilePath();
// The start file holds one file name: a larger file is refused unread.
inline constexpr std::size_t kStartFileMaxBytes = 65536;

// Reads the characters up to the first CR or LF of state.StartFilePath into StartEntry.
// Returns false (StartEntry unchanged) when the file cannot be opened. Throws
// IoError naming the file for one that is not a regular file or holds more
// than kStartFileMaxBytes bytes.
bool ReadStartFile(SimulationState& state);
// Creates the start file empty.
void CreateStartFile(const SimulationState& state);
// StartEntry = CurrentFileName; writes it without a line end.
void WriteStartFile(SimulationState& state);

}  // namespace orbenza
