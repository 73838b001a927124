#pragma once
// The configuration file: one 6688-byte record, and the copies between the
// state and that record. Every failure throws IoError naming the file, at the
// step where it happens: "File not found: <path>", "Access denied: <path>",
// "Read beyond end of file: <path>", "Disk full: <path>", or the system's text
// for other errors. A folder given as a file name counts as a file that cannot
// be opened. Writes replace the target atomically (temporary file in the same
// folder, flushed, then renamed over it; a symbolic link is followed and
// stays), so a failed write leaves the old file as it was. A writable file in
// a folder the user may not write is overwritten in place, its new size
// reserved first. The start and commentary files follow the same rules.

#include <string>

#include "state/SimulationState.h"

namespace orbenza {

// State -> state.Record: AnnDistance, AnnEnabled, Dt, Present, A..Uz. Reserved bytes untouched.
void SaveSnapshot(SimulationState& state);
// state.Record -> state, and DrawX..Z, NextX..NextUz from the loaded values, all 60 slots.
void LoadSnapshot(SimulationState& state);

// Reads the first 6688 bytes of `name` into state.Record (the rest of the state is not
// changed). Every failure (cannot be opened, too short, unreadable) throws. On failure
// state.Record keeps its bytes.
void ReadConfiguration(SimulationState& state, const std::string& name);
// ReadConfiguration, except that a file that cannot be opened returns false
// instead of throwing; true when the record was read.
bool ReadConfigurationIfPresent(SimulationState& state, const std::string& name);
// SaveSnapshot, then writes exactly 6688 bytes to `name`.
void WriteConfiguration(SimulationState& state, const std::string& name);

}  // namespace orbenza
