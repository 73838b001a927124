#include "state/FileIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>
#include <cerrno>
#include <cstdint>
#include <random>
#include <system_error>

#include "state/Errors.h"

namespace orbenza::file_io {
namespace {

constexpr int kMaxLinkHops = 40;
constexpr std::size_t kMaxTempBase = 200;  // keeps the temporary name below NAME_MAX

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links at `path` to the file that a write through it would change.
std::string ResolveLinks(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info {};
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    const ssize_t length = readlink(current.c_str(), target.data(), target.size());
    if (length < 0) Fail(errno, path);
    if (static_cast<std::size_t>(length) >= target.size()) Fail(ENAMETOOLONG, path);
    target.resize(static_cast<std::size_t>(length));
    current = (!target.empty() && target[0] == '/') ? target : DirName(current) + "/" + target;
  }
  Fail(ELOOP, path);
}

// The temporary files of `target` are ".BASE.PID-NUMBER.tmp" beside it, PID
// the process that writes it; BASE is the target's name, cut to kMaxTempBase.
std::string TemporaryPrefix(const std::string& target) {
  return "." + BaseName(target).substr(0, kMaxTempBase) + ".";
}

// The target's name of `name` when that is a temporary file name
// ".BASE.PID-NUMBER.tmp" (BASE, with its writer's id in `owner`); nothing
// otherwise.
std::optional<std::string> TemporaryTarget(const std::string& name, pid_t& owner) {
  constexpr std::string_view kEnd = ".tmp";
  if (name.size() < 2 + kEnd.size() || name[0] != '.' ||
      name.compare(name.size() - kEnd.size(), kEnd.size(), kEnd) != 0)
    return std::nullopt;
  const std::string stem = name.substr(1, name.size() - 1 - kEnd.size());
  const std::size_t dot = stem.rfind('.');
  if (dot == std::string::npos || dot == 0) return std::nullopt;
  const std::string writer = stem.substr(dot + 1);
  const std::size_t dash = writer.find('-');
  if (dash == 0 || dash == std::string::npos || dash > 9 || dash + 1 == writer.size())
    return std::nullopt;
  for (std::size_t i = 0; i < writer.size(); ++i)
    if (i != dash && (writer[i] < '0' || writer[i] > '9')) return std::nullopt;
  owner = static_cast<pid_t>(std::stol(writer.substr(0, dash)));
  return stem.substr(0, dot);
}

// Creates a new, empty file beside `target`; permission 0666 less the umask.
// Returns -1 with errno set when the folder takes no new file.
int CreateTemporary(const std::string& target, std::string& tempPath) {
  std::random_device random;
  const std::string prefix = DirName(target) + "/" + TemporaryPrefix(target) +
                             std::to_string(getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = prefix + std::to_string(random()) + ".tmp";
    const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

void WriteAll(int fd, std::string_view content) {
  const char* data = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    const ssize_t written = write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category());
    }
    if (written == 0) throw std::system_error(ENOSPC, std::generic_category());
    data += written;
    left -= static_cast<std::size_t>(written);
  }
}

// Overwrites the existing file `target` where it is, for a writable file in a
// folder that takes no new file. The space for the new content is reserved
// first (where the file system can), so a full disk or a file size limit fails
// before any byte changes.
void OverwriteInPlace(const std::string& target, std::string_view content,
                      const std::string& path) {
  const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) Fail(errno, path);
  int error = 0;
  try {
    struct stat before {};
    if (fstat(fd, &before) != 0) throw std::system_error(errno, std::generic_category());
    const off_t size = static_cast<off_t>(content.size());
    if (size > 0 && fallocate(fd, 0, 0, size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS) {
      const int reserveError = errno;
      if (ftruncate(fd, before.st_size) != 0) errno = 0;  // drops what was reserved, if anything
      throw std::system_error(reserveError, std::generic_category());
    }
    WriteAll(fd, content);
    if (ftruncate(fd, size) != 0) throw std::system_error(errno, std::generic_category());
    if (fsync(fd) != 0) throw std::system_error(errno, std::generic_category());
  } catch (const std::system_error& e) {
    error = e.code().value();
  }
  if (close(fd) != 0 && error == 0) error = errno;
  if (error != 0) Fail(error, path);
}

void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);  // best effort: the rename itself has already succeeded
  close(fd);
}

}  // namespace

std::string DirName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string ErrorMessage(int error, const std::string& path) {
  switch (error) {
    case ENOENT:
      return "File not found: " + path;
    case EACCES:
    case EPERM:
      return "Access denied: " + path;
    case ENOSPC:
    case EDQUOT:
      return "Disk full: " + path;
    default:
      return std::generic_category().message(error) + ": " + path;
  }
}

void Fail(int error, const std::string& path) { throw IoError(ErrorMessage(error, path)); }

std::optional<std::string> ReadPrefix(const std::string& path, std::size_t limit, int& openError) {
  // Non-blocking, so that a FIFO without a writer is refused rather than waited for.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    openError = errno;
    return std::nullopt;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    openError = S_ISDIR(info.st_mode) ? EISDIR : errno;
    close(fd);
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    close(fd);
    throw IoError("Not a regular file: " + path);
  }
  std::string content;
  char chunk[65536];
  while (content.size() < limit) {
    const std::size_t want = std::min(sizeof chunk, limit - content.size());
    const ssize_t got = read(fd, chunk, want);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      close(fd);
      Fail(error, path);
    }
    if (got == 0) break;
    content.append(chunk, static_cast<std::size_t>(got));
  }
  if (close(fd) != 0) Fail(errno, path);
  return content;
}

std::optional<std::string> ReadBounded(const std::string& path, std::size_t cap, int& openError) {
  std::optional<std::string> content = ReadPrefix(path, cap + 1, openError);
  if (content && content->size() > cap)
    throw IoError("File too large (over " + std::to_string(cap) + " bytes): " + path);
  return content;
}

void CheckBoundedRegular(const std::string& path, std::size_t cap) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return;
  if (!S_ISREG(info.st_mode)) throw IoError("Not a regular file: " + path);
  if (static_cast<std::uintmax_t>(info.st_size) > cap)
    throw IoError("File too large (over " + std::to_string(cap) + " bytes): " + path);
}

bool IsSpecialFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

namespace {

// Whether the file a replacement of `path` changes, `target`, exists (its
// status then in `existing`); fails when it is a folder or cannot be written.
bool InspectTarget(const std::string& target, const std::string& path, struct stat& existing) {
  const bool exists = stat(target.c_str(), &existing) == 0;
  if (!exists && errno != ENOENT) Fail(errno, path);
  if (exists && S_ISDIR(existing.st_mode)) Fail(EISDIR, path);
  // A file that could not be opened for writing is not replaced either.
  if (exists && access(target.c_str(), W_OK) != 0) Fail(errno, path);
  return exists;
}

}  // namespace

void RemoveStaleTemporariesIn(const std::string& folder,
                               const std::function<bool(const std::string&)>& ofTarget) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    pid_t owner = 0;
    const std::optional<std::string> target = TemporaryTarget(name, owner);
    if (!target || owner <= 0 || owner == getpid() || !ofTarget(*target)) continue;
    if (kill(owner, 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to judge
    struct stat info {};
    const std::string stale = folder + "/" + name;
    if (lstat(stale.c_str(), &info) == 0 && S_ISREG(info.st_mode)) unlink(stale.c_str());
  }
  closedir(dir);
}

void RemoveStaleTemporaries(const std::string& path) {
  const std::string target = ResolveLinks(path);
  const std::string base = BaseName(target);
  if (base.size() > kMaxTempBase) return;  // a cut name may be another target's
  RemoveStaleTemporariesIn(DirName(target), [&](const std::string& name) { return name == base; });
}

ReplacementFile::ReplacementFile(const std::string& path, NoThrowOnCreate) : path_(path) {
  if (IsSpecialFile(path_)) {
    // Opened by the name given, which the system follows to the node (also
    // through /proc's links such as /dev/stdout); a FIFO waits for its reader.
    fd_ = open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) Fail(errno, path_);
    target_ = path_;
    exists_ = special_ = true;
    return;
  }
  target_ = ResolveLinks(path_);
  struct stat existing {};
  exists_ = InspectTarget(target_, path_, existing);

  fd_ = CreateTemporary(target_, temporary_);
  if (fd_ < 0) {
    createError_ = errno;
    temporary_.clear();
    return;
  }
  if (exists_) {
    // Best effort: keep the owner where the permissions allow it.
    if (fchown(fd_, existing.st_uid, existing.st_gid) != 0) errno = 0;
    if (fchmod(fd_, existing.st_mode & 0777) != 0) Abandon(errno);
  }
}

ReplacementFile::ReplacementFile(const std::string& path)
    : ReplacementFile(path, NoThrowOnCreate{}) {
  if (fd_ < 0) Fail(createError_, path_);
}

ReplacementFile::~ReplacementFile() {
  if (fd_ >= 0) close(fd_);
  if (!temporary_.empty()) unlink(temporary_.c_str());
}

void ReplacementFile::Abandon(int error) {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
  Fail(error, path_);
}

void ReplacementFile::Append(std::string_view chunk) {
  if (fd_ < 0) Fail(EBADF, path_);
  try {
    WriteAll(fd_, chunk);
  } catch (const std::system_error& e) {
    Abandon(e.code().value());
  }
}

void ReplacementFile::Commit() {
  if (fd_ < 0) Fail(EBADF, path_);
  if (special_) {
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) Fail(errno, path_);
    return;
  }
  if (fsync(fd_) != 0) Abandon(errno);
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) Abandon(errno);
  if (rename(temporary_.c_str(), target_.c_str()) != 0) Abandon(errno);
  temporary_.clear();
  SyncFolder(DirName(target_));
}

void ReplaceFile(const std::string& path, std::string_view content) {
  ReplacementFile file(path, ReplacementFile::NoThrowOnCreate{});
  if (file.fd_ < 0) {
    // A writable file in a folder the user may not change is written where it is.
    if (file.exists_ && (file.createError_ == EACCES || file.createError_ == EPERM))
      return OverwriteInPlace(file.target_, content, path);
    Fail(file.createError_, path);
  }
  file.Append(content);
  file.Commit();
}

void CheckReplaceable(const std::string& path) {
  if (IsSpecialFile(path)) {
    if (access(path.c_str(), W_OK) != 0) Fail(errno, path);
    return;
  }
  const std::string target = ResolveLinks(path);
  struct stat existing {};
  const bool exists = InspectTarget(target, path, existing);
  if (access(DirName(target).c_str(), W_OK | X_OK) == 0) return;
  if (exists && (errno == EACCES || errno == EPERM)) return;  // written in place
  Fail(errno, path);
}

void MakeFolders(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string prefix = folder.substr(0, slash);
    if (!prefix.empty()) mkdir(prefix.c_str(), 0700);
    if (slash == std::string::npos) return;
  }
}

}  // namespace orbenza::file_io
