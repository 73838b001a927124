// Any bytes as the recent-files list (an INI file read through QSettings): the
// list holds at most ten names, none empty; a name added comes first, once,
// and the list stays at most ten long.

#include <QString>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "ui/RecentFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbenza;
  // A fresh name per input: QSettings keeps files it has read in a cache.
  static long run = 0;
  const std::string path = fuzz::ScratchFolder() + "/list-" + std::to_string(run++) + ".conf";
  fuzz::WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));
  // QSettings takes a file it has read for unchanged while its size and time
  // are: dated an hour back, the list as rewritten within the same millisecond
  // (as a program does only here) is read again.
  std::filesystem::last_write_time(
      path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  RecentFiles recent(QString::fromStdString(path));
  FUZZ_CHECK(recent.Problem().isEmpty(), recent.Problem().toStdString());
  const QStringList entries = recent.Entries();
  FUZZ_CHECK(entries.size() <= RecentFiles::kCapacity, std::to_string(entries.size()));
  for (const QString& entry : entries) FUZZ_CHECK(!entry.isEmpty(), "an empty entry");

  recent.Add("/tmp/fuzz/added.orbz");
  const QStringList after = RecentFiles(QString::fromStdString(path)).Entries();
  FUZZ_CHECK(!after.isEmpty() && after.front() == "/tmp/fuzz/added.orbz", "the new name leads");
  FUZZ_CHECK(after.count("/tmp/fuzz/added.orbz") == 1, "the new name is there once");
  FUZZ_CHECK(after.size() <= RecentFiles::kCapacity, std::to_string(after.size()));
  std::remove(path.c_str());
  return 0;
}
