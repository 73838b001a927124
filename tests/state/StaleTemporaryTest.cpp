// The temporary files a killed writer left beside a file: those of processes
// that are gone are removed, and nothing else.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "state/FileIo.h"
#include "support/TempFolder.h"

namespace orbenza {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// The id of a process that has ended and been waited for.
pid_t GonePid() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

std::set<std::string> Names(const TempFolder& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
    names.insert(entry.path().filename().string());
  return names;
}

TEST(StaleTemporary, OnlyThoseOfAGoneProcessForThatFileAreRemoved) {
  const std::string gone = std::to_string(GonePid());
  const std::string alive = std::to_string(getppid());  // the test's parent runs on
  struct Case {
    std::string Name;
    bool Removed;
  };
  const Case cases[] = {
      {".t.csv." + gone + "-12345.tmp", true},
      {".t.csv." + gone + "-1.tmp", true},
      {".t.csv." + alive + "-12345.tmp", false},        // its writer still runs
      {".t.csv." + std::to_string(getpid()) + "-7.tmp", false},  // this process's own
      {".t.csv.12345.tmp", false},                      // no writer named
      {".t.csv." + gone + "-x1.tmp", false},            // not a number
      {".t.csv." + gone + "-12.tmpx", false},
      {".u.csv." + gone + "-12345.tmp", false},         // another file's
      {".t.csv.x." + gone + "-12345.tmp", false},       // of ".t.csv.x"
      {"t.csv." + gone + "-12345.tmp", false},          // not hidden
  };
  for (const std::string how : {"of the file", "of the names in its folder"}) {
    SCOPED_TRACE(how);
    TempFolder folder;
    for (const Case& c : cases) WriteBytes(folder.File(c.Name), "left");
    std::filesystem::create_directory(folder.File(".t.csv." + gone + "-99.tmp"));  // a folder stays
    WriteBytes(folder.File("t.csv"), "old");
    if (how == "of the file") {
      file_io::RemoveStaleTemporaries(folder.File("t.csv"));
    } else {
      file_io::RemoveStaleTemporariesIn(folder.Path().string(),
                                        [](const std::string& name) { return name == "t.csv"; });
    }
    const std::set<std::string> names = Names(folder);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.Name);
      EXPECT_EQ(names.count(c.Name) == 0, c.Removed);
    }
    EXPECT_EQ(names.count(".t.csv." + gone + "-99.tmp"), 1u);
    EXPECT_EQ(ReadBytes(folder.File("t.csv")), "old");
  }
}

TEST(StaleTemporary, AWritersOwnTemporaryNamesItsProcess) {
  TempFolder folder;
  file_io::ReplacementFile file(folder.File("t.csv"));
  EXPECT_EQ(std::filesystem::path(file.TemporaryPath()).filename().string().rfind(
                ".t.csv." + std::to_string(getpid()) + "-", 0),
            0u);
}

}  // namespace
}  // namespace orbenza
