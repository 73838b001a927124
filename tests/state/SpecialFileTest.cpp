// Files that are not regular files: a FIFO or a device named as an output is
// written where it is and stays what it was; named as an input it is refused
// at once with a message naming it, never waited on or read without end. Every
// node is made in a temporary folder (device nodes only when root may make them).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "state/CommentFile.h"
#include "state/ConfigFile.h"
#include "state/Errors.h"
#include "state/FileIo.h"
#include "state/SimulationState.h"
#include "state/StartFile.h"
#include "support/ErrorOf.h"
#include "support/TempFolder.h"

namespace orbenza {
namespace {

using testing::ErrorOf;
using testing::TempFolder;
using testing::WriteBytes;

// Ends the test process when a call waits for longer than a FIFO test may.
class HangGuard {
 public:
  // SIGALRM's default action ends the process after 20 seconds, so a blocked open or read cannot
  // hang the whole run.
  HangGuard() { alarm(20); }
  // Cancels the pending alarm, which would otherwise end a later test.
  ~HangGuard() { alarm(0); }
};

// The read end of a FIFO, opened without waiting, so a writer opens at once
// and what it writes (less than a pipe holds) waits here until Drain.
class FifoReader {
 public:
  // A non-blocking open for reading succeeds with no writer present. It must come before the write
  // under test, because a writer's blocking open waits until a reader exists. A failed mkfifo is
  // only recorded, as a constructor cannot return a fatal failure.
  explicit FifoReader(const std::string& path) {
    if (mkfifo(path.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo " << path;
    fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  }
  ~FifoReader() {
    if (fd_ >= 0) close(fd_);
  }
  // Call it after the writer has closed its end. The loop ends at 0, when no writer is left, and
  // also at -1, when the pipe is empty but still open somewhere, so it does not wait for more.
  std::string Drain() {
    std::string got;
    char chunk[4096];
    ssize_t n = 0;
    while ((n = read(fd_, chunk, sizeof chunk)) > 0) got.append(chunk, static_cast<std::size_t>(n));
    return got;
  }

 private:
  int fd_ = -1;
};

// lstat looks at the name itself, so a link to a FIFO gives false; that shows whether the FIFO was
// replaced.
bool IsFifo(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// A character device node like the system's, or false when it may not be made here.
bool MakeDevice(const std::string& path, unsigned major, unsigned minor) {
  return mknod(path.c_str(), S_IFCHR | 0666, makedev(major, minor)) == 0;
}

// Linux numbers of the memory devices: null is 1:3, zero is 1:5 and full is 1:7.
constexpr unsigned kMemMajor = 1, kNull = 3, kZero = 5, kFull = 7;

TEST(SpecialFileOutput, FifoIsWrittenInPlaceByEveryWriter) {
  const HangGuard guard;
  struct Case {
    const char* what;
    std::function<void(const std::string&)> write;
    // Empty means that only the size is checked, against kConfigRecordSize, as for the
    // configuration's binary record.
    std::string expected;
  };
  const Case cases[] = {
      {"whole replacement", [](const std::string& p) { file_io::ReplaceFile(p, "whole text"); },
       "whole text"},
      {"file written in pieces",
       [](const std::string& p) {
         file_io::ReplacementFile file(p);
         file.Append("first,");
         file.Append("second");
         file.Commit();
       },
       "first,second"},
      {"configuration",
       [](const std::string& p) {
         SimulationState state;
         state.Dt = 0.5L;
         WriteConfiguration(state, p);
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh folder for each case keeps the entry count below at exactly one, the FIFO. Declared
    // before the reader, it is destroyed after the reader has closed its descriptor.
    TempFolder folder;
    const std::string fifo = folder.File("out.fifo");
    FifoReader reader(fifo);
    // Passes by not throwing: a FIFO counts as a possible output.
    file_io::CheckReplaceable(fifo);
    c.write(fifo);
    const std::string got = reader.Drain();
    if (c.expected.empty()) {
      EXPECT_EQ(got.size(), kConfigRecordSize);
    } else {
      EXPECT_EQ(got, c.expected);
    }
    EXPECT_TRUE(IsFifo(fifo));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1)
        << "no temporary file is left beside the FIFO";
  }
}

TEST(SpecialFileOutput, LinkToAFifoStaysALinkAndTheFifoGetsTheText) {
  const HangGuard guard;
  TempFolder folder;
  FifoReader reader(folder.File("real.fifo"));
  // The relative target is resolved from the link's own folder, so it names the FIFO beside it.
  std::filesystem::create_symlink("real.fifo", folder.File("link"));
  file_io::ReplaceFile(folder.File("link"), "through the link");
  EXPECT_EQ(reader.Drain(), "through the link");
  EXPECT_TRUE(std::filesystem::is_symlink(folder.File("link")));
  EXPECT_TRUE(IsFifo(folder.File("real.fifo")));
}

TEST(SpecialFileOutput, DeviceNodesStayDevicesAndAFullOneFailsNamingIt) {
  TempFolder folder;
  const std::string null = folder.File("null"), full = folder.File("full");
  if (!MakeDevice(null, kMemMajor, kNull) || !MakeDevice(full, kMemMajor, kFull))
    GTEST_SKIP() << "device nodes cannot be made here (not root)";
  file_io::CheckReplaceable(null);
  file_io::ReplaceFile(null, "discarded");
  {
    file_io::ReplacementFile pieces(null);
    pieces.Append("also discarded");
    pieces.Commit();
  }
  struct stat info {};
  ASSERT_EQ(lstat(null.c_str(), &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  // The device numbers must match too; another character device under this name would pass the
  // type check alone.
  EXPECT_EQ(info.st_rdev, makedev(kMemMajor, kNull));
  // Every write to the full device fails with ENOSPC, which gives the same message as a full disk.
  EXPECT_EQ(ErrorOf([&] { file_io::ReplaceFile(full, "no room"); }), "Disk full: " + full);
  ASSERT_EQ(lstat(full.c_str(), &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
}

TEST(SpecialFileInput, EveryReaderRefusesAFifoNamingItWithoutWaiting) {
  // No writer ever opens these FIFOs, so a plain blocking open for reading would wait until the
  // alarm.
  const HangGuard guard;
  TempFolder folder;
  const std::string config = folder.File("square.orbz");
  SimulationState state;
  for (const char* name : {"square.orbz", "square..txt", "Start.-oz-"})
    ASSERT_EQ(mkfifo(folder.File(name).c_str(), 0600), 0);
  const std::string refused = "Not a regular file: ";
  EXPECT_EQ(ErrorOf([&] { ReadConfiguration(state, config); }), refused + config);
  // The lenient reader also reports a FIFO instead of returning false as if no configuration were
  // there.
  EXPECT_EQ(ErrorOf([&] { ReadConfigurationIfPresent(state, config); }), refused + config);
  // LoadComment gets the configuration's name but the message names the file it derives from it,
  // square..txt.
  EXPECT_EQ(ErrorOf([&] { LoadComment(config); }), refused + folder.File("square..txt"));
  state.StartFilePath = folder.File("Start.-oz-");
  EXPECT_EQ(ErrorOf([&] { ReadStartFile(state); }), refused + state.StartFilePath);
}

TEST(SpecialFileInput, EndlessDeviceIsRefusedUnread) {
  TempFolder folder;
  const std::string zero = folder.File("zero");
  if (!MakeDevice(zero, kMemMajor, kZero)) GTEST_SKIP() << "device nodes cannot be made here";
  // The link's target decides the refusal, while the message names the link, the path that was
  // asked for.
  std::filesystem::create_symlink("zero", folder.File("ring..txt"));
  EXPECT_EQ(ErrorOf([&] { LoadComment(folder.File("ring.orbz")); }),
            "Not a regular file: " + folder.File("ring..txt"));
  int openError = 0;
  // Even a read of at most 10 bytes, which would end by itself, is refused on a device.
  EXPECT_EQ(ErrorOf([&] { file_io::ReadPrefix(zero, 10, openError); }),
            "Not a regular file: " + zero);
}

// The cap is inclusive: with a cap of 100, a file of 100 bytes is read and one of 101 is refused.
TEST(SpecialFileInput, BoundedFilesAreReadUpToTheirCapAndRefusedBeyond) {
  TempFolder folder;
  struct Case {
    const char* what;
    std::string file;
    std::size_t cap;
    std::function<void()> read;
  };
  SimulationState state;
  // Set before the table is built, because the start file's case copies this path.
  state.StartFilePath = folder.File("Start.-oz-");
  const Case cases[] = {
      {"commentary", folder.File("ring..txt"), kCommentMaxBytes,
       [&] { LoadComment(folder.File("ring.orbz")); }},
      {"start file", state.StartFilePath, kStartFileMaxBytes, [&] { ReadStartFile(state); }},
      {"bare reader", folder.File("any"), 100,
       [&] {
         int openError = 0;
         file_io::ReadBounded(folder.File("any"), 100, openError);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(c.file, std::string(c.cap, 'a'));
    EXPECT_EQ(ErrorOf(c.read), "");
    WriteBytes(c.file, std::string(c.cap + 1, 'a'));
    EXPECT_EQ(ErrorOf(c.read),
              "File too large (over " + std::to_string(c.cap) + " bytes): " + c.file);
    // The check without a read gives the same message as the reader, so either can report the
    // file.
    EXPECT_EQ(ErrorOf([&] { file_io::CheckBoundedRegular(c.file, c.cap); }),
              "File too large (over " + std::to_string(c.cap) + " bytes): " + c.file);
  }
  // A missing file is no error for this check, whatever the cap.
  EXPECT_EQ(ErrorOf([&] { file_io::CheckBoundedRegular(folder.File("missing"), 1); }), "");
}

}  // namespace
}  // namespace orbenza
