/*
 * Runs the start-file functions against real files in a temporary folder. The fixture points one
 * SimulationState at a path in that folder; a test then seeds the file or the state, calls the
 * function and compares StartEntry or the bytes on disk. The default path needs no state, so it is
 * tested on its own with the environment variables replaced for one scope.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>

#include "state/StartFile.h"
#include "support/ErrorOf.h"
#include "support/TempFolder.h"

namespace orbenza {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

class StartFileTest : public ::testing::Test {
 protected:
  // Only the path is set, so the file is missing until a test creates it.
  StartFileTest() { state_.StartFilePath = folder_.File("Start.-oz-"); }
  TempFolder folder_;
  SimulationState state_;
};

TEST_F(StartFileTest, ReadsTheNameUpToTheFirstLineEnd) {
  const struct {
    const char* content;
    const char* entry;
  } cases[] = {
      {"/home/u/ring.orbz", "/home/u/ring.orbz"},
      {"/home/u/ring.orbz\r\n", "/home/u/ring.orbz"},
      {"/home/u/ring.orbz\n/other.orbz\n", "/home/u/ring.orbz"},
      {"a b.orbz\rrest", "a b.orbz"},
      {"", ""},
      {"\r\nname", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    WriteBytes(state_.StartFilePath, c.content);
    // A stale entry shows that reading replaces it even when the first line is empty, as with
    // "\r\nname".
    state_.StartEntry = "previous";
    ASSERT_TRUE(ReadStartFile(state_));
    EXPECT_EQ(state_.StartEntry, c.entry);
  }
}

TEST_F(StartFileTest, MissingFileIsReportedAndCreatedEmpty) {
  state_.StartEntry = "previous";
  EXPECT_FALSE(ReadStartFile(state_));
  EXPECT_EQ(state_.StartEntry, "previous");

  CreateStartFile(state_);
  EXPECT_TRUE(std::filesystem::is_regular_file(state_.StartFilePath));
  EXPECT_EQ(ReadBytes(state_.StartFilePath), "");
  ASSERT_TRUE(ReadStartFile(state_));
  EXPECT_EQ(state_.StartEntry, "");
}

TEST_F(StartFileTest, WritesTheCurrentNameWithoutALineEnd) {
  // Longer than the new name, so bytes left over from the old content would show up in the
  // comparison.
  WriteBytes(state_.StartFilePath, "/an/older/and/longer/name.orbz\r\n");
  state_.CurrentFileName = "/home/u/ring.orbz";
  WriteStartFile(state_);
  EXPECT_EQ(state_.StartEntry, "/home/u/ring.orbz");
  EXPECT_EQ(ReadBytes(state_.StartFilePath), "/home/u/ring.orbz");
}

TEST_F(StartFileTest, FailedWriteStillTakesTheEntryAndNamesTheFile) {
  // The folder "missing" is never created, so opening the file for writing fails.
  state_.StartFilePath = folder_.File("missing/Start.-oz-");
  state_.CurrentFileName = "/home/u/ring.orbz";
  EXPECT_EQ(testing::ErrorOf([&] { WriteStartFile(state_); }),
            "File not found: " + state_.StartFilePath);
  EXPECT_EQ(state_.StartEntry, "/home/u/ring.orbz");
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  // Only the pointer to the name is kept, so the name must outlive the object. The old value is
  // copied because a later setenv may invalidate what getenv returned. A null value clears the
  // variable.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DefaultStartFilePath, LivesInTheUsersConfigurationFolder) {
  TempFolder folder;
  const std::string root = folder.Path().string();
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", (root + "/xdg").c_str());
    EXPECT_EQ(DefaultStartFilePath(), root + "/xdg/orbenza/Start.-oz-");
    EXPECT_TRUE(std::filesystem::is_directory(root + "/xdg/orbenza"));
  }
  // An unset, empty or relative value must lead to the .config folder under HOME.
  for (const char* xdgValue : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
    SCOPED_TRACE(xdgValue == nullptr ? "unset" : xdgValue);
    ScopedEnv xdg("XDG_CONFIG_HOME", xdgValue);
    ScopedEnv home("HOME", root.c_str());
    EXPECT_EQ(DefaultStartFilePath(), root + "/.config/orbenza/Start.-oz-");
    EXPECT_TRUE(std::filesystem::is_directory(root + "/.config/orbenza"));
  }
}

}  // namespace
}  // namespace orbenza
