/*
 * Ties an output's file to a checkpoint by path and length. RecordFile stores both under the
 * output's key, and ResumedText later fetches exactly that many bytes, from the temporary file
 * first and the target second. Absolute paths let a run continue from another folder.
 */
#include "ResumedFile.h"

#include <cerrno>
#include <filesystem>

#include "state/Errors.h"

namespace orbenza::cli {

std::string AbsolutePath(const std::string& path) {
  if (path.empty()) return path;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

void RecordFile(ResumeRecord& resume, const std::string& key,
                const file_io::ReplacementFile& file, std::uint64_t length) {
  // Empty for a device or a FIFO, which is written in place and cannot be continued.
  resume.Set(key + ".file", AbsolutePath(file.TemporaryPath()));
  resume.Set(key + ".length", std::to_string(length));
}

std::string ResumedText(const ResumeRecord& resume, const std::string& key,
                        const std::string& target) {
  const std::uint64_t length = std::stoull(resume.Get(key + ".length"));
  for (const std::string& name : {resume.Get(key + ".file"), target}) {
    if (name.empty()) continue;
    int openError = 0;
    std::optional<std::string> text = file_io::ReadPrefix(name, length, openError);
    // A file shorter than recorded is passed over, because the continued output would have a gap.
    if (text && text->size() == length) return *text;
  }
  throw IoError("The run's " + key + " up to its checkpoint is gone: " + target);
}

}  // namespace orbenza::cli
