#pragma once
// The commentary file beside a configuration. Failures and writes as for the
// configuration file (state/ConfigFile.h).

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace orbenza {

// "ring.orbz" -> "ring..txt": the last four characters (UTF-8 characters, not bytes)
// give way to ".txt"; names of three characters or fewer get ".txt" appended.
std::string CommentFileName(const std::string& currentFileName);
// A commentary file larger than this (4 MiB) is refused unread.
inline constexpr std::size_t kCommentMaxBytes = std::size_t{4} << 20;

// The commentary lines (ended by CR LF, LF or CR; bytes as stored), or nothing when
// the file cannot be opened. Throws IoError naming the file for one that is not
// a regular file (a FIFO, a device) or holds more than kCommentMaxBytes bytes.
std::optional<std::vector<std::string>> LoadComment(const std::string& currentFileName);
// Writes the lines, each ended by CR LF.
void SaveComment(const std::string& currentFileName, const std::vector<std::string>& lines);

}  // namespace orbenza
