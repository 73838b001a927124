/*
 * Checks the configuration file as one fixed-size record: round trips, files that are too long or
 * too short, failed opens and failed writes. Writing takes the values from the live state. Reading
 * fills state.Record, and LoadSnapshot must follow before the table and settings hold what was
 * read. The tests work in a temporary folder and compare bytes and folder entries, so a damaged
 * old file or a leftover one shows up as a failure.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <vector>

#include "state/ConfigFile.h"
#include "state/Errors.h"
#include "support/ErrorOf.h"
#include "support/TempFolder.h"

namespace orbenza {
namespace {

using testing::ErrorOf;

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Gives the slots, counted from 1, values that are easily lost: 1e-4000 lies below the range of
// double, slot 9 has a negative zero and slot 10 an infinity. Slots above 7 are absent but still
// hold values, which AbsentSlotKeepsAndRestoresItsValues relies on.
void FillState(SimulationState& state) {
  state.AnnDistance = 0.03L;
  state.Dt = 0.005L;
  state.AnnEnabled = 1;
  ParticleTable& t = state.Table;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const Extended s = slot;
    t.Present[slot] = slot <= 7 ? 1 : 0;
    t.A[slot] = s / 3;
    t.B[slot] = -s;
    t.C[slot] = 5 + s;
    t.D[slot] = 1e-4000L * s;
    t.F[slot] = std::numeric_limits<Extended>::denorm_min() * s;
    t.X[slot] = s * 1.5L;
    t.Y[slot] = -s * 2.25L;
    t.Z[slot] = slot == 9 ? -0.0L : s;
    t.Ux[slot] = 1 / (s + 1);
    t.Uy[slot] = slot == 10 ? std::numeric_limits<Extended>::infinity() : -s;
    t.Uz[slot] = s * 1e300L;
  }
}

std::vector<std::string> FolderEntries(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives entries in no set order; sorting lets callers compare with a fixed
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

class ConfigFileTest : public ::testing::Test {
 protected:
  TempFolder folder_;
};

TEST_F(ConfigFileTest, WriteReadWriteGivesIdenticalFiles) {
  SimulationState first;
  FillState(first);
  const std::string one = folder_.File("one.orbz"), two = folder_.File("two.orbz");
  WriteConfiguration(first, one);

  SimulationState second;
  ASSERT_NO_THROW(ReadConfiguration(second, one));
  LoadSnapshot(second);
  // The second file is written from what the first one loaded, so a value lost on reading shows as
  // a byte difference.
  WriteConfiguration(second, two);

  const std::string bytes = ReadBytes(one);
  EXPECT_EQ(bytes.size(), kConfigRecordSize);
  EXPECT_EQ(ReadBytes(two), bytes);
  EXPECT_EQ(FolderEntries(folder_), (std::vector<std::string>{"one.orbz", "two.orbz"}));
}

TEST_F(ConfigFileTest, AbsentSlotKeepsAndRestoresItsValues) {
  SimulationState written;
  FillState(written);
  const std::string name = folder_.File("ring.orbz");
  WriteConfiguration(written, name);

  SimulationState read;
  ASSERT_NO_THROW(ReadConfiguration(read, name));
  LoadSnapshot(read);
  const ParticleTable &w = written.Table, &r = read.Table;
  EXPECT_FALSE(read.IsPresent(8));
  EXPECT_TRUE(read.IsPresent(7));
  for (int slot : {8, 9, 10, 60}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(r.A[slot], w.A[slot]);
    EXPECT_EQ(r.D[slot], w.D[slot]);
    EXPECT_EQ(r.F[slot], w.F[slot]);
    EXPECT_EQ(r.X[slot], w.X[slot]);
    EXPECT_EQ(r.Y[slot], w.Y[slot]);
    EXPECT_EQ(r.Z[slot], w.Z[slot]);
    // -0.0 == 0.0 is true, so the sign of slot 9 needs its own check.
    EXPECT_EQ(std::signbit(r.Z[slot]), std::signbit(w.Z[slot]));
    EXPECT_EQ(r.Ux[slot], w.Ux[slot]);
    EXPECT_EQ(r.Uy[slot], w.Uy[slot]);
    EXPECT_EQ(r.Uz[slot], w.Uz[slot]);
  }
  EXPECT_EQ(read.Dt, 0.005L);
  EXPECT_EQ(read.AnnDistance, 0.03L);
  EXPECT_EQ(read.AnnEnabled, 1);
}

TEST_F(ConfigFileTest, LongerFileLoadsItsFirstRecord) {
  std::string bytes(kConfigRecordSize, '\0');
  // The factor 7 is odd, so 256 neighbouring bytes all differ and a record read a few bytes off
  // would not match.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  const std::string name = folder_.File("long.orbz");
  WriteBytes(name, bytes + std::string(12, '\xEE'));

  SimulationState state;
  ASSERT_TRUE(ReadConfigurationIfPresent(state, name));
  EXPECT_EQ(std::string(state.Record.Bytes.begin(), state.Record.Bytes.end()), bytes);
}

TEST_F(ConfigFileTest, ShortFileIsRejectedWithTheStateUnchanged) {
  const std::string name = folder_.File("short.orbz");
  WriteBytes(name, std::string(kConfigRecordSize - 1, '\x11'));
  // One missing byte is enough to fail, and the IfPresent reader throws too: it is quiet about a
  // file it cannot open, not about one cut short.
  for (bool ifPresent : {false, true}) {
    SimulationState state;
    state.Record.Bytes.fill(0x5A);
    state.Dt = 0.001L;
    EXPECT_EQ(ErrorOf([&] {
                if (ifPresent) {
                  ReadConfigurationIfPresent(state, name);
                } else {
                  ReadConfiguration(state, name);
                }
              }),
              "Read beyond end of file: " + name);
    for (std::uint8_t byte : state.Record.Bytes) ASSERT_EQ(byte, 0x5A);
    EXPECT_EQ(state.Dt, 0.001L);
  }
}

TEST_F(ConfigFileTest, FailureToOpenIsQuietOnlyWhenAsked) {
  const std::string missing = folder_.File("missing.orbz");
  const std::string directory = folder_.File("folder.orbz");
  std::filesystem::create_directory(directory);
  for (const std::string& name : {missing, directory}) {
    SCOPED_TRACE(name);
    SimulationState state;
    state.Record.Bytes.fill(0x33);
    EXPECT_FALSE(ReadConfigurationIfPresent(state, name));
    // ErrorOf gives an empty text when nothing was thrown, so for both names this asks only that
    // the plain reader fails.
    EXPECT_NE(ErrorOf([&] { ReadConfiguration(state, name); }), "");
    for (std::uint8_t byte : state.Record.Bytes) ASSERT_EQ(byte, 0x33);
  }
  SimulationState state;
  EXPECT_EQ(ErrorOf([&] { ReadConfiguration(state, missing); }),
            "File not found: " + missing);
}

TEST_F(ConfigFileTest, ReservedBytesComeFromTheLastRecordRead) {
  SimulationState fresh;
  const std::string plain = folder_.File("plain.orbz");
  WriteConfiguration(fresh, plain);
  std::string bytes = ReadBytes(plain);
  // A fresh state writes zeros at these reserved offsets. They get seven different values, from
  // 0xC5 at 21 to 0xCF at 6687, so lost or swapped bytes would show in the copy.
  for (std::size_t i : {21, 22, 23, 6684, 6685, 6686, 6687}) {
    EXPECT_EQ(bytes[i], '\0') << i;
    bytes[i] = static_cast<char>(0xC0 + i % 16);
  }
  const std::string foreign = folder_.File("foreign.orbz");
  WriteBytes(foreign, bytes);

  SimulationState state;
  ASSERT_NO_THROW(ReadConfiguration(state, foreign));
  LoadSnapshot(state);
  state.Dt = 0.5L;
  const std::string copy = folder_.File("copy.orbz");
  WriteConfiguration(state, copy);
  const std::string written = ReadBytes(copy);
  for (std::size_t i : {21, 22, 23, 6684, 6685, 6686, 6687}) EXPECT_EQ(written[i], bytes[i]) << i;
}

TEST_F(ConfigFileTest, FailedWriteLeavesTheOldFileIntact) {
  const std::string name = folder_.File("ring.orbz");
  SimulationState old;
  WriteConfiguration(old, name);
  const std::string before = ReadBytes(name);

  // A file size limit below one record makes the write fail half-way.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default this signal kills the process at the limit. Ignored, it lets the write fail with
    // EFBIG, which gives the message tested below. The limit holds for the whole process, hence
    // the child.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    SimulationState state;
    FillState(state);
    const std::string error = ErrorOf([&] { WriteConfiguration(state, name); });
    // _exit ends the child without running destructors or the remaining tests, which belong to the
    // parent. The result of the comparison reaches the parent as the exit status.
    _exit(error == "File too large: " + name ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  EXPECT_EQ(ReadBytes(name), before);
  // The old name alone: the failed write must leave no partial file beside it.
  EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"ring.orbz"});
}

// Three unusable paths: a regular file where a folder is needed, a folder in the file's place, and
// a folder that does not exist. Each has its own message, and the checks at the end show that
// nothing was changed or added.
TEST_F(ConfigFileTest, WriteFailsWhereNoFileCanBeMade) {
  const std::string regular = folder_.File("plain");
  WriteBytes(regular, "keep");
  const std::string directory = folder_.File("dir.orbz");
  std::filesystem::create_directory(directory);
  SimulationState state;
  const std::string underFile = regular + "/x.orbz";
  EXPECT_EQ(ErrorOf([&] { WriteConfiguration(state, underFile); }),
            "Not a directory: " + underFile);
  EXPECT_EQ(ErrorOf([&] { WriteConfiguration(state, directory); }), "Is a directory: " + directory);
  const std::string noFolder = folder_.File("none/x.orbz");
  EXPECT_EQ(ErrorOf([&] { WriteConfiguration(state, noFolder); }), "File not found: " + noFolder);
  EXPECT_EQ(ReadBytes(regular), "keep");
  EXPECT_TRUE(std::filesystem::is_empty(directory));
  EXPECT_EQ(FolderEntries(folder_), (std::vector<std::string>{"dir.orbz", "plain"}));
}

TEST_F(ConfigFileTest, ReplacingKeepsPermissionsAndWritesThroughLinks) {
  const std::string name = folder_.File("kept.orbz");
  WriteBytes(name, "old");
  chmod(name.c_str(), 0640);
  SimulationState state;
  WriteConfiguration(state, name);
  struct stat info {};
  ASSERT_EQ(stat(name.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadBytes(name).size(), kConfigRecordSize);

  // A new file gets its mode from the umask: 0666 without the bits of 027 is 0640. The umask
  // belongs to the whole process, so it is put back for later tests.
  const mode_t previous = umask(027);
  const std::string fresh = folder_.File("fresh.orbz");
  WriteConfiguration(state, fresh);
  umask(previous);
  ASSERT_EQ(stat(fresh.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);

  std::filesystem::create_directory(folder_.File("real"));
  const std::string target = folder_.File("real/target.orbz");
  WriteBytes(target, "old");
  const std::string link = folder_.File("link.orbz");
  // The target is relative to the link's own folder, so it must be resolved from there and not
  // from the working directory.
  std::filesystem::create_symlink("real/target.orbz", link);
  WriteConfiguration(state, link);
  // Replacing the link itself would leave the target with its old three bytes.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadBytes(target).size(), kConfigRecordSize);
  EXPECT_EQ(FolderEntries(folder_),
            (std::vector<std::string>{"fresh.orbz", "kept.orbz", "link.orbz", "real"}));
}

}  // namespace
}  // namespace orbenza
