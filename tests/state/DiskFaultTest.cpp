// Disk faults under the three file writers and the configuration reader: a
// folder the user may not write, a file size limit (a full disk), a folder in
// place of a file, a file that vanishes before it is read. The message names
// the file and the file that was there keeps its bytes.
//
// The tests run as root, for whom permission bits do not count, so the cases
// of an ordinary user run in a forked child that has become "nobody".

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "state/ConfigFile.h"
#include "state/StartFile.h"
#include "state/CommentFile.h"
#include "state/Errors.h"
#include "support/ErrorOf.h"
#include "support/TempFolder.h"

namespace orbenza {
namespace {

using testing::ErrorOf;

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

constexpr uid_t kNobody = 65534;
constexpr rlim_t kSizeLimit = 1000;  // bytes; below what each writer writes

struct ChildLimits {
  bool asNobody = false;
  bool sizeLimit = false;
};

// Runs `check` in a forked child under the given limits; true when it returned true.
bool InChild(ChildLimits limits, const std::function<bool()>& check) {
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    if (limits.sizeLimit) {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{kSizeLimit, kSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
    }
    if (limits.asNobody && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(2);
    _exit(check() ? 0 : 1);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void MakeParticles(SimulationState& state) {
  state.Dt = 0.002L;
  state.AnnDistance = 0.05L;
  for (int slot = 1; slot <= 4; ++slot) {
    state.Table.Present[slot] = 1;
    state.Table.X[slot] = slot;
    state.Table.A[slot] = 1;
  }
}

std::string RecordOf(SimulationState state) {
  SaveSnapshot(state);
  return std::string(state.Record.Bytes.begin(), state.Record.Bytes.end());
}

// The three writers, each writing the file `name` of a fresh state.
struct Writer {
  const char* what;
  std::function<std::string(const std::string& folder)> fileOf;  // the file it writes
  std::function<void(const std::string& file)> write;
  std::string (*expected)();  // what a successful write leaves in the file
};

void PrintTo(const Writer& writer, std::ostream* out) { *out << writer.what; }

// Longer than the size limit, as every writer's content is.
std::string LongName() { return "/home/u/" + std::string(kSizeLimit, 'n') + ".orbz"; }

std::vector<std::string> CommentLines() {
  std::vector<std::string> lines;
  for (int i = 1; i <= 100; ++i) lines.push_back("line " + std::to_string(i) + " of the text");
  lines.push_back("");
  return lines;
}

std::string CommentText() {
  std::string text;
  for (const std::string& line : CommentLines()) text += line + "\r\n";
  return text;
}

std::string Particles() {
  SimulationState state;
  MakeParticles(state);
  return RecordOf(state);
}

const Writer kWriters[] = {
    {"configuration", [](const std::string& f) { return f + "/ring.orbz"; },
     [](const std::string& file) {
       SimulationState state;
       MakeParticles(state);
       WriteConfiguration(state, file);
     },
     Particles},
    {"start file", [](const std::string& f) { return f + "/Start.-oz-"; },
     [](const std::string& file) {
       SimulationState state;
       state.StartFilePath = file;
       state.CurrentFileName = LongName();
       WriteStartFile(state);
     },
     LongName},
    {"commentary", [](const std::string& f) { return f + "/ring..txt"; },
     [](const std::string& file) {
       SaveComment(file.substr(0, file.size() - 4) + "orbz", CommentLines());
     },
     CommentText},
};

class DiskFaultTest : public ::testing::TestWithParam<Writer> {
 protected:
  void SetUp() override {
    // The folder mkdtemp made is private to root; the child must reach into it.
    chmod(folder_.Path().c_str(), 0755);
    locked_ = folder_.File("locked");
    std::filesystem::create_directory(locked_);
    file_ = GetParam().fileOf(locked_);
  }
  void Lock() { chmod(locked_.c_str(), 0555); }
  std::size_t Entries() const {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(locked_)) ++count;
    return count;
  }

  TempFolder folder_;
  std::string locked_;
  std::string file_;
};

TEST_P(DiskFaultTest, NewFileInAFolderWithoutWritePermission) {
  Lock();
  const std::string file = file_;
  const auto write = GetParam().write;
  EXPECT_TRUE(InChild({.asNobody = true},
                      [&] { return ErrorOf([&] { write(file); }) == "Access denied: " + file; }));
  EXPECT_FALSE(std::filesystem::exists(file_));
  EXPECT_EQ(Entries(), 0u);
}

TEST_P(DiskFaultTest, ProtectedFileInAFolderWithoutWritePermissionStaysAsItWas) {
  WriteBytes(file_, "the old content");
  chmod(file_.c_str(), 0644);
  Lock();
  const std::string file = file_;
  const auto write = GetParam().write;
  EXPECT_TRUE(InChild({.asNobody = true},
                      [&] { return ErrorOf([&] { write(file); }) == "Access denied: " + file; }));
  EXPECT_EQ(ReadBytes(file_), "the old content");
}

TEST_P(DiskFaultTest, WritableFileInAFolderWithoutWritePermissionIsWrittenInPlace) {
  // Longer than any new content, so the file must also be cut to its new length.
  WriteBytes(file_, std::string(9000, 'x'));
  chmod(file_.c_str(), 0666);
  struct stat before {};
  ASSERT_EQ(stat(file_.c_str(), &before), 0);
  Lock();
  const std::string file = file_;
  const auto write = GetParam().write;
  EXPECT_TRUE(InChild({.asNobody = true}, [&] { return ErrorOf([&] { write(file); }).empty(); }));
  EXPECT_EQ(ReadBytes(file_), GetParam().expected());
  struct stat after {};
  ASSERT_EQ(stat(file_.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode & 07777, 0666u);
  EXPECT_EQ(Entries(), 1u);
}

TEST_P(DiskFaultTest, FullDiskLeavesTheOldFileAsItWas) {
  const std::string old = "old";
  const std::string file = file_;
  const auto write = GetParam().write;
  for (bool lockedFolder : {false, true}) {
    SCOPED_TRACE(lockedFolder ? "written in place" : "replaced");
    WriteBytes(file_, old);
    chmod(file_.c_str(), 0666);
    chmod(locked_.c_str(), lockedFolder ? 0555 : 0777);
    EXPECT_TRUE(InChild({.asNobody = true, .sizeLimit = true}, [&] {
      return ErrorOf([&] { write(file); }) == "File too large: " + file;
    }));
    EXPECT_EQ(ReadBytes(file_), old);
    EXPECT_EQ(Entries(), 1u);
  }
}

TEST_P(DiskFaultTest, FolderInPlaceOfTheFileIsLeftAlone) {
  std::filesystem::create_directory(file_);
  WriteBytes(file_ + "/inside", "kept");
  EXPECT_EQ(ErrorOf([&] { GetParam().write(file_); }), "Is a directory: " + file_);
  EXPECT_EQ(ReadBytes(file_ + "/inside"), "kept");
  EXPECT_EQ(Entries(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Writers, DiskFaultTest, ::testing::ValuesIn(kWriters),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           for (char& c : name) c = c == ' ' ? '_' : c;
                           return name;
                         });

class VanishedConfigurationTest : public ::testing::Test {
 protected:
  TempFolder folder_;
  SimulationState state_;
};

TEST_F(VanishedConfigurationTest, ReadFailsNamingTheFileAndLeavesTheRecord) {
  state_.Record.Bytes.fill(7);
  const ConfigRecord before = state_.Record;
  const std::string sub = folder_.File("sub");

  struct Case {
    const char* what;
    std::string file;
    std::function<void(const std::string& file)> change;  // between the dialog and the read
    const char* message;
  };
  const Case cases[] = {
      {"removed", folder_.File("removed.orbz"),
       [](const std::string& file) { std::filesystem::remove(file); }, "File not found: "},
      {"replaced by a folder", folder_.File("folder.orbz"),
       [](const std::string& file) {
         std::filesystem::remove(file);
         std::filesystem::create_directory(file);
       },
       "Is a directory: "},
      {"its folder removed", sub + "/inner.orbz",
       [&](const std::string&) { std::filesystem::remove_all(sub); }, "File not found: "},
  };
  std::filesystem::create_directory(sub);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimulationState other;
    MakeParticles(other);
    WriteConfiguration(other, c.file);
    c.change(c.file);
    EXPECT_EQ(ErrorOf([&] { ReadConfiguration(state_, c.file); }), c.message + c.file);
    EXPECT_FALSE(ReadConfigurationIfPresent(state_, c.file));
    EXPECT_EQ(state_.Record.Bytes, before.Bytes);
  }
}

TEST_F(VanishedConfigurationTest, UnreadableFileIsAccessDenied) {
  chmod(folder_.Path().c_str(), 0755);
  const std::string name = folder_.File("private.orbz");
  SimulationState other;
  WriteConfiguration(other, name);
  chmod(name.c_str(), 0600);
  EXPECT_TRUE(InChild({.asNobody = true}, [&] {
    SimulationState state;
    return ErrorOf([&] { ReadConfiguration(state, name); }) == "Access denied: " + name &&
           !ReadConfigurationIfPresent(state, name);
  }));
}

}  // namespace
}  // namespace orbenza
