#pragma once
// Shared pieces of the fuzz targets: a private scratch folder and a check that
// stops the run with a message the fuzzer shows beside the crashing input.

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace orbenza::fuzz {

// A folder of its own under the temporary directory, removed when the process ends.
inline const std::string& ScratchFolder() {
  // Never destroyed, so the clean-up at exit can still read it.
  static const std::string* const folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbenza-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return new std::string(pattern);
  }();
  static const bool cleanUp = std::atexit([] {
                                std::error_code ignored;
                                std::filesystem::remove_all(*folder, ignored);
                              }) == 0;
  static_cast<void>(cleanUp);
  return *folder;
}

inline void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) std::abort();
}

[[noreturn]] inline void Failed(const char* what, const std::string& detail) {
  std::fprintf(stderr, "check failed: %s\n%s\n", what, detail.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace orbenza::fuzz

#define FUZZ_CHECK(condition, detail) \
  ((condition) ? static_cast<void>(0) : ::orbenza::fuzz::Failed(#condition, (detail)))
