/*
 * Reads whole text files or standard input, and writes a file so that its old content stays until
 * the new one is complete. AtomicTextFile opens a temporary file beside the target, Write appends
 * to it, and Commit renames it into place. A failed write or commit, or destruction without
 * Commit, removes the temporary file. After Commit or a failure the object takes no more text:
 * Write and Commit then throw.
 */
#include "TextFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <sstream>

#include "state/Errors.h"
#include "state/FileIo.h"

namespace orbenza::cli {

std::string ReadTextFile(const std::string& name) {
  if (name == "-") {
    std::ostringstream content;
    content << std::cin.rdbuf();
    // Empty input sets the fail state on `content`, not on std::cin, so it gives an empty string
    // and no error.
    if (std::cin.bad()) throw IoError("Cannot read: standard input");
    return content.str();
  }
  int openError = 0;
  auto content = file_io::ReadPrefix(name, std::numeric_limits<std::size_t>::max(), openError);
  if (!content) file_io::Fail(openError, name);
  return *content;
}

namespace {

// Permission bits for the new file: those of the file it replaces, else the
// usual 0666 less the umask.
mode_t NewFileMode(const std::string& target) {
  struct stat existing {};
  if (stat(target.c_str(), &existing) == 0) return existing.st_mode & 07777;
  // umask() tells the mask only while setting a new one, so it is set to 0 and put back at once.
  // With a mask of 022 the new file gets 0644.
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The file that a write through `target` changes: the end of its symbolic
// links when it is one, else `target` itself.
std::string WrittenFile(const std::string& target) {
  struct stat link {};
  if (lstat(target.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return target;
  char* resolved = realpath(target.c_str(), nullptr);
  if (resolved == nullptr) return target;
  std::string path(resolved);
  std::free(resolved);
  return path;
}

}  // namespace

AtomicTextFile::AtomicTextFile(std::string target)
    : target_(std::move(target)), written_(WrittenFile(target_)) {
  struct stat existing {};
  if (stat(written_.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode))
    throw IoError(file_io::ErrorMessage(EISDIR, target_));
  // In the same directory, because rename cannot move a file between file systems. mkstemp puts
  // the real name into the pattern.
  std::string pattern = file_io::DirName(written_) + "/.orbenza-XXXXXX";
  int fd = mkstemp(pattern.data());
  if (fd < 0) throw IoError(file_io::ErrorMessage(errno, target_));
  temporary_ = pattern;
  fchmod(fd, NewFileMode(written_));
  file_ = fdopen(fd, "wb");
  if (file_ == nullptr) {
    // Kept first, as close and unlink may change errno.
    int error = errno;
    close(fd);
    unlink(temporary_.c_str());
    temporary_.clear();
    throw IoError(file_io::ErrorMessage(error, target_));
  }
}

AtomicTextFile::~AtomicTextFile() {
  if (file_ != nullptr) std::fclose(file_);
  if (!temporary_.empty()) unlink(temporary_.c_str());
}

void AtomicTextFile::Fail(int error) {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  unlink(temporary_.c_str());
  temporary_.clear();
  throw IoError(file_io::ErrorMessage(error, target_));
}

void AtomicTextFile::Write(std::string_view text) {
  if (file_ == nullptr) throw IoError(file_io::ErrorMessage(EBADF, target_));
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) Fail(errno);
}

void AtomicTextFile::Commit() {
  if (file_ == nullptr) throw IoError(file_io::ErrorMessage(EBADF, target_));
  // Pushed to the disk before the rename, so that a crash does not leave the target's name on
  // unfinished content.
  if (std::fflush(file_) != 0 || fsync(fileno(file_)) != 0) Fail(errno);
  std::FILE* file = file_;
  // Cleared before closing: the stream is gone even when fclose fails, and Fail would otherwise
  // close it again.
  file_ = nullptr;
  if (std::fclose(file) != 0) Fail(errno);
  if (std::rename(temporary_.c_str(), written_.c_str()) != 0) Fail(errno);
  temporary_.clear();
}

void WriteStandardOutput(std::string_view text) {
  std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Flushed before the test, so that an error held back by buffering shows here.
  std::cout.flush();
  if (!std::cout) throw IoError("Cannot write: standard output");
}

}  // namespace orbenza::cli
