// A run-settings file that is a FIFO or a device is reported as malformed,
// naming it, at once: never waited on, never read without end. The nodes are
// made in the test's own folder.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "exchange/RunSettingsFile.h"
#include "support/TempFolder.h"

namespace orbenza::exchange {
namespace {

using testing::TempFolder;

TEST(RunSettingsSpecialFile, AFifoOrADeviceIsMalformedNamingIt) {
  alarm(20);  // a read that waits on the FIFO ends the test process
  TempFolder folder;
  const std::string fifo = folder.File("fifo..run");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  RunSettingsLoad load = LoadRunSettings(folder.File("fifo.orbz"));
  EXPECT_EQ(load.Status, RunSettingsStatus::Malformed);
  EXPECT_EQ(load.Problem, "Not a regular file: " + fifo);
  const std::string zero = folder.File("zero..run");
  if (mknod(zero.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0) {
    load = LoadRunSettings(folder.File("zero.orbz"));
    EXPECT_EQ(load.Status, RunSettingsStatus::Malformed);
    EXPECT_EQ(load.Problem, "Not a regular file: " + zero);
  }
  alarm(0);
}

}  // namespace
}  // namespace orbenza::exchange
