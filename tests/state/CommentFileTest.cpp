/*
 * Checks how the commentary file that belongs to a configuration is named, written and read back.
 * The functions take the configuration's path and derive the commentary's path from it, so the
 * fixture's Comment() must follow the same rule: ring.orbz pairs with ring..txt.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "state/CommentFile.h"
#include "support/ErrorOf.h"
#include "support/TempFolder.h"

namespace orbenza {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;
using Lines = std::vector<std::string>;

// Characters are counted, not bytes: dropping four from /x/naïve leaves /x/n, while four bytes
// would leave /x/na. A name of fewer than four characters is kept whole.
TEST(CommentFileName, ReplacesTheLastFourCharacters) {
  const struct {
    const char* current;
    const char* comment;
  } cases[] = {
      {"ring.orbz", "ring..txt"},
      {"/home/u/ring.orbz", "/home/u/ring..txt"},
      {"abc", "abc.txt"},
      {"", ".txt"},
      {"abcd", ".txt"},
      {"a.b", "a.b.txt"},
      {"a\xC3\xA9\xC3\xA9", "a\xC3\xA9\xC3\xA9.txt"},  // three characters, five bytes
      {"/x/na\xC3\xAFve", "/x/n.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.current);
    EXPECT_EQ(CommentFileName(c.current), c.comment);
  }
}

class CommentFileTest : public ::testing::Test {
 protected:
  std::string Current() const { return folder_.File("ring.orbz"); }
  std::string Comment() const { return folder_.File("ring..txt"); }
  TempFolder folder_;
};

TEST_F(CommentFileTest, SavesLinesEndedByCrLfAndReadsThemBack) {
  const Lines lines = {"first", "", "zweite \xC3\xA4\xF6 bytes", "last"};
  SaveComment(Current(), lines);
  EXPECT_EQ(ReadBytes(Comment()), "first\r\n\r\nzweite \xC3\xA4\xF6 bytes\r\nlast\r\n");
  EXPECT_EQ(LoadComment(Current()), lines);
  // Saving uses the configuration's name only and must not create that file.
  EXPECT_FALSE(std::filesystem::exists(Current()));

  SaveComment(Current(), {});
  EXPECT_EQ(ReadBytes(Comment()), "");
}

// CR LF counts as one line end, and a last line without an end is still a line. The NUL case gives
// its lengths because a plain literal would stop there.
TEST_F(CommentFileTest, ReadsAnyLineEnd) {
  const struct {
    std::string content;
    Lines lines;
  } cases[] = {
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\n\nb", {"a", "", "b"}},
      {"\r\n", {""}},
      {"", {}},
      {std::string("n\0l\xFF\r\n", 6), {std::string("n\0l\xFF", 4)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    WriteBytes(Comment(), c.content);
    EXPECT_EQ(LoadComment(Current()), c.lines);
  }
}

// An empty file gives an empty list, but a missing file or a folder gives no list at all.
TEST_F(CommentFileTest, MissingFileGivesNothing) {
  EXPECT_EQ(LoadComment(Current()), std::nullopt);
  std::filesystem::create_directory(Comment());
  EXPECT_EQ(LoadComment(Current()), std::nullopt);
}

TEST_F(CommentFileTest, FailedSaveNamesTheCommentaryFile) {
  const std::string current = folder_.File("none/ring.orbz");
  EXPECT_EQ(testing::ErrorOf([&] { SaveComment(current, {"x"}); }),
            "File not found: " + folder_.File("none/ring..txt"));
}

}  // namespace
}  // namespace orbenza
