#pragma once
// Low-level file access of every file the programs read and write.
// Every function throws IoError whose message names `path`.

#include <functional>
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
// throws when reading or closing fails. Only a regular file is read: a FIFO, a
// device or a socket (after symbolic links) throws "Not a regular file: <path>"
// at once, never waiting for a writer or reading an endless stream.
std::optional<std::string> ReadPrefix(const std::string& path, std::size_t limit, int& openError);

// ReadPrefix for a file whose whole text is wanted and whose size is bounded:
// a file of more than `cap` bytes throws "File too large (over <cap> bytes):
// <path>" without being read further.
std::optional<std::string> ReadBounded(const std::string& path, std::size_t cap, int& openError);

// Fails as ReadBounded(path, cap, ...) would for a file that is there but not
// a regular file or larger than `cap`, without reading it; a missing file
// passes. For files that another library reads.
void CheckBoundedRegular(const std::string& path, std::size_t cap);

// Whether `path` (after symbolic links) exists and is neither a regular file
// nor a folder: a device, a FIFO, a socket. Writers write such a file in place.
bool IsSpecialFile(const std::string& path);

// A file written in pieces that replaces the file at `path` (or the file a
// symbolic link there points to, even one that does not exist yet) when
// committed. The pieces go to a temporary file in the target's folder; Commit
// flushes it to disk and renames it over the target, which keeps its permission
// bits (0777 of them) and, where the permissions allow, its owner; a new file
// gets 0666 less the umask. Until then the target is untouched, and a file not
// committed (a failure, or destruction before Commit) leaves no temporary file
// behind. The target must take a new file beside it: as the final size is not
// known in advance, a folder the user may not write fails at once with
// "Access denied: <path>", even for a writable file there.
// A target that exists and is not a regular file (a device such as /dev/null,
// a FIFO, /dev/stdout on a pipe) is never replaced: it is opened for writing
// where it is (a FIFO waits for its reader), the pieces go straight to it, and
// Commit closes it.
class ReplacementFile {
 public:
  explicit ReplacementFile(const std::string& path);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  void Append(std::string_view chunk);
  void Commit();
  // The temporary file being written; empty once committed or abandoned.
  const std::string& TemporaryPath() const { return temporary_; }

 private:
  friend void ReplaceFile(const std::string& path, std::string_view content);
  struct NoThrowOnCreate {};
  ReplacementFile(const std::string& path, NoThrowOnCreate);

  [[noreturn]] void Abandon(int error);

  std::string path_;       // as named by the caller, for messages
  std::string target_;     // the file replaced: `path_`, or the end of its links
  std::string temporary_;  // empty once renamed or removed
  int fd_ = -1;
  int createError_ = 0;  // why the temporary file could not be made
  bool exists_ = false;  // the target exists (and is a writable file)
  bool special_ = false;  // fd_ is the target itself, a device or a FIFO
};

// Replaces the file at `path` (or the file a symbolic link there points to) by
// `content`: a temporary file in the same folder is written, flushed to disk and
// renamed over the target. The target keeps its permission bits; a new file gets
// 0666 less the umask. On failure the temporary file is removed and the old file
// stays as it was. A writable file in a folder that takes no new file (no write
// permission on the folder) is overwritten in place instead, after its new size
// has been reserved, so a full disk still leaves it as it was. A device or a
// FIFO at `path` is written in place, as ReplacementFile does.
void ReplaceFile(const std::string& path, std::string_view content);

// Fails as ReplaceFile(path, ...) would before it writes a byte: a folder in
// place of the file, a file that cannot be written, a folder that takes no new
// file where the file cannot be written in place. Lets a long task fail before
// it starts rather than at its end. A device or a FIFO must be writable.
void CheckReplaceable(const std::string& path);

// Removes the temporary files ".NAME.PID-NUMBER.tmp" that a ReplacementFile
// or ReplaceFile of `path` left beside it in a process that is gone (killed
// before it could clean up). Files of a living process, of another name, or
// not regular files are left alone. Best effort: a folder that cannot be read
// is skipped. A long task that writes files calls it once for each before it
// starts (a writer does not scan its folder at every write).
void RemoveStaleTemporaries(const std::string& path);
// The same in `folder` for every target name that `ofTarget` accepts.
void RemoveStaleTemporariesIn(const std::string& folder,
                              const std::function<bool(const std::string&)>& ofTarget);

// Creates the folder and its missing parents (permission 0700 less the umask).
// Best effort: a folder that cannot be made shows up as a failure of the file in it.
void MakeFolders(const std::string& folder);

}  // namespace orbenza::file_io
