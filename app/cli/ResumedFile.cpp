#include "ResumedFile.h"

#include <cerrno>
#include <filesystem>

#include "state/Errors.h"

namespace orbenza::cli {

void RecordFile(ResumeRecord& resume, const std::string& key,
                const file_io::ReplacementFile& file, std::uint64_t length) {
  resume.Set(key + ".file", std::filesystem::absolute(file.TemporaryPath()).lexically_normal());
  resume.Set(key + ".length", std::to_string(length));
}

std::string ResumedText(const ResumeRecord& resume, const std::string& key,
                        const std::string& target) {
  const std::uint64_t length = std::stoull(resume.Get(key + ".length"));
  for (const std::string& name : {resume.Get(key + ".file"), target}) {
    int openError = 0;
    std::optional<std::string> text = file_io::ReadPrefix(name, length, openError);
    if (text && text->size() == length) return *text;
  }
  throw IoError("The run's " + key + " up to its checkpoint is gone: " + target);
}

}  // namespace orbenza::cli
