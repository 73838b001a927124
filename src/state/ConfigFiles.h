#pragma once
// The configuration file, the start file and the commentary file: the copies
// between state and record, and the read and write sequences. Every failure
// throws IoError naming the file, at the step where it happens: "File not found: <path>",
// "Access denied: <path>", "Read beyond end of file: <path>", "Disk full: <path>", or the
// system's text for other errors. A folder given as a file name counts as a file that
// cannot be opened. Writes replace the target atomically (temporary file in the same
// folder, flushed, then renamed over it; a symbolic link is followed and stays), so a
// failed write leaves the old file as it was. A writable file in a folder the user
// may not write is overwritten in place, its new size reserved first.

#include <optional>
#include <string>
#include <vector>

#include "state/SimulationState.h"

namespace orbenza {

// State -> state.Record: AnnDistance, AnnEnabled, Dt, Present, A..Uz. Reserved bytes untouched.
void SaveSnapshot(SimulationState& state);
// state.Record -> state, and DrawX..Z, NextX..NextUz from the loaded values, all 60 slots.
void LoadSnapshot(SimulationState& state);

// Reads the first 6688 bytes of `name` into state.Record (the rest of the state is not
// changed). Returns false only when `quiet` and the file cannot be opened; every other
// failure (too short, unreadable) throws. On failure state.Record keeps its bytes.
bool ReadConfiguration(SimulationState& state, const std::string& name, bool quiet);
// SaveSnapshot, then writes exactly 6688 bytes to `name`.
void WriteConfiguration(SimulationState& state, const std::string& name);

// The start file's default place: $XDG_CONFIG_HOME/orbenza/Start.-oz-
// (~/.config/orbenza/Start.-oz- when unset); the folder is created when missing.
std::string DefaultStartFilePath();
// Reads the characters up to the first CR or LF of state.StartFilePath into StartEntry.
// Returns false (StartEntry unchanged) when the file cannot be opened.
bool ReadStartFile(SimulationState& state);
// Creates the start file empty.
void CreateStartFile(const SimulationState& state);
// StartEntry = CurrentFileName; writes it without a line end.
void WriteStartFile(SimulationState& state);

// "ring.orbz" -> "ring..txt": the last four characters (UTF-8 characters, not bytes)
// give way to ".txt"; names of three characters or fewer get ".txt" appended.
std::string CommentFileName(const std::string& currentFileName);
// The commentary lines (ended by CR LF, LF or CR; bytes as stored), or nothing when
// the file cannot be opened.
std::optional<std::vector<std::string>> LoadComment(const std::string& currentFileName);
// Writes the lines, each ended by CR LF.
void SaveComment(const std::string& currentFileName, const std::vector<std::string>& lines);

}  // namespace orbenza
