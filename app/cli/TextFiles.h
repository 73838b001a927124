#pragma once
// Text files of the batch program: whole-file reads, and the trajectory that is
// written while a run goes on and replaces its target atomically at the end. Failures throw IoError
// naming the file ("File not found: ring.csv", "Access denied: ...", "Disk full: ...").

#include <cstdio>
#include <string>
#include <string_view>

namespace orbenza::cli {

// The whole content of `name`; "-" reads standard input.
std::string ReadTextFile(const std::string& name);

// A text file written through a temporary file beside the target, renamed over
// it by Commit (over the file it leads to, when the target is a symbolic link). Until then the
// target is untouched; a file not committed is removed by the destructor.
class AtomicTextFile {
 public:
  explicit AtomicTextFile(std::string target);
  ~AtomicTextFile();
  AtomicTextFile(const AtomicTextFile&) = delete;
  AtomicTextFile& operator=(const AtomicTextFile&) = delete;

  void Write(std::string_view text);
  void Commit();

 private:
  void Fail(int error);

  std::string target_;   // as named by the user, for messages
  std::string written_;  // the file replaced: the target, or the file its links lead to
  std::string temporary_;
  std::FILE* file_ = nullptr;
};

// Writes `text` to standard output and flushes it; throws IoError on failure.
void WriteStandardOutput(std::string_view text);

}  // namespace orbenza::cli
