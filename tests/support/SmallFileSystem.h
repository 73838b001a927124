#pragma once
// A small tmpfs mounted on a fresh folder inside a test's temporary folder, to
// make a really full disk: Fill() takes every free byte with a filler file,
// Free() gives some back. Mounting needs the right to mount (root in the test
// machine); Mounted() says whether it worked, so a test can skip cleanly.
// Unmounted when destroyed, before the temporary folder is removed.

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace orbenza::testing {

class SmallFileSystem {
 public:
  // `bytes` is the size of the file system (whole pages).
  explicit SmallFileSystem(const std::filesystem::path& parent, std::size_t bytes = 1 << 20)
      : path_(parent / "disk") {
    std::error_code ignored;
    std::filesystem::create_directory(path_, ignored);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    mounted_ = mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    if (!mounted_) why_ = std::strerror(errno);
  }
  ~SmallFileSystem() {
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool Mounted() const { return mounted_; }
  // Why the mount failed (the system's text).
  const std::string& Why() const { return why_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& Path() const { return path_; }

  // Writes the filler file "filler" until not one more byte fits.
  void Fill() const {
    const int fd = open(Filler().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    static const char zeros[4096] = {};
    for (std::size_t chunk = sizeof zeros; chunk > 0; chunk /= 2)
      while (write(fd, zeros, chunk) == static_cast<ssize_t>(chunk)) {
      }
    close(fd);
  }
  // Gives `bytes` of the filler back (tmpfs frees whole pages of 4096 bytes).
  void Free(std::size_t bytes) const {
    std::error_code ignored;
    const auto size = std::filesystem::file_size(Filler(), ignored);
    if (ignored) return;
    std::filesystem::resize_file(Filler(), size > bytes ? size - bytes : 0, ignored);
  }
  std::string Filler() const { return File("filler"); }

 private:
  std::filesystem::path path_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace orbenza::testing
