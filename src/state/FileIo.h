#pragma once
// Low-level file access of the configuration, start and commentary files.
// Every function throws IoError whose message names `path`.

#include <optional>
#include <string>
#include <string_view>

namespace orbenza::file_io {

// The folder part of `path`: "." when it names none, "/" for a file in the root.
std::string DirName(const std::string& path);

// "File not found: <path>", "Access denied: <path>", "Disk full: <path>", or
// "<system text>: <path>" for the error number `error`.
std::string ErrorMessage(int error, const std::string& path);
[[noreturn]] void Fail(int error, const std::string& path);

// Reads at most `limit` bytes of the file. Nothing when the file cannot be
// opened (a folder counts as that) and the error number in `openError`;
// throws when reading or closing fails.
std::optional<std::string> ReadPrefix(const std::string& path, std::size_t limit, int& openError);

// Replaces the file at `path` (or the file a symbolic link there points to) by
// `content`: a temporary file in the same folder is written, flushed to disk and
// renamed over the target. The target keeps its permission bits; a new file gets
// 0666 less the umask. On failure the temporary file is removed and the old file
// stays as it was. A writable file in a folder that takes no new file (no write
// permission on the folder) is overwritten in place instead, after its new size
// has been reserved, so a full disk still leaves it as it was.
void ReplaceFile(const std::string& path, std::string_view content);

// Creates the folder and its missing parents (permission 0700 less the umask).
// Best effort: a folder that cannot be made shows up as a failure of the file in it.
void MakeFolders(const std::string& folder);

}  // namespace orbenza::file_io
