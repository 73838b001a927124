// The file written in pieces: nothing changes before Commit, an abandoned file
// leaves the old one and no temporary behind, and the committed file takes the
// place of the target as a whole replacement does.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "state/Errors.h"
#include "state/FileIo.h"
#include "support/ErrorOf.h"
#include "support/TempFolder.h"

namespace orbenza {
namespace {

using testing::ErrorOf;

using file_io::ReplacementFile;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Used as user and group id of a child without privileges. Switching to it takes the right to
// change ids; without that, the preparation returns false and so does InChild.
constexpr uid_t kNobody = 65534;

// Runs `check` in a forked child, after `prepare`; true when both returned true.
bool InChild(const std::function<bool()>& prepare, const std::function<bool()>& check) {
  // Lowered limits and dropped privileges cannot simply be undone, so they are confined to a child
  // process. A failed EXPECT in the child would not reach the parent's results, which is why
  // `check` returns a bool.
  const pid_t child = fork();
  if (child < 0) return false;
  // The exit code is 2 when the preparation failed, 1 when the check did and 0 when both
  // succeeded. _exit ends the child here, without running exit handlers or returning into the
  // test, whose fixture would otherwise be torn down twice.
  if (child == 0) _exit(!prepare() ? 2 : check() ? 0 : 1);
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  // The exit status has a meaning only after a normal exit; a child killed by a signal counts as a
  // failure.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class ReplacementFileTest : public ::testing::Test {
 protected:
  // Counts the direct entries of the folder, so a temporary left beside the target shows up as one
  // too many.
  std::size_t Entries() const {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
      ++count;
    return count;
  }
  mode_t Mode(const std::string& file) const {
    struct stat info {};
    // The mask drops the file type but keeps the set-user-ID, set-group-ID and sticky bits, so a
    // test can see whether they were carried over. A file that cannot be examined gives 0.
    return stat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
  }

  // Must be declared before file_, whose initialiser calls it: members are initialised in
  // declaration order.
  TempFolder folder_;
  std::string file_ = folder_.File("path.csv");
};

TEST_F(ReplacementFileTest, CommitReplacesTheTargetWithThePiecesInOrder) {
  for (bool existed : {true, false}) {
    SCOPED_TRACE(existed ? "existing file" : "new file");
    // The first round leaves a committed file behind, which would spoil the "new file" round.
    std::filesystem::remove(file_);
    if (existed) WriteBytes(file_, "the old content, longer than the new one");
    {
      ReplacementFile file(file_);
      file.Append("step,slot\n");
      file.Append("");
      file.Append(std::string(100000, 'r'));
      // Even after a large piece the target is as it was: with its old content, or not there at
      // all.
      EXPECT_EQ(std::filesystem::exists(file_), existed);
      if (existed) {
        EXPECT_EQ(ReadBytes(file_), "the old content, longer than the new one");
      }
      file.Append("\nend\n");
      file.Commit();
    }
    EXPECT_EQ(ReadBytes(file_), "step,slot\n" + std::string(100000, 'r') + "\nend\n");
    EXPECT_EQ(Entries(), 1u);
  }
}

TEST_F(ReplacementFileTest, AbandonedFileLeavesTheOldOneAndNoTemporary) {
  for (bool existed : {true, false}) {
    SCOPED_TRACE(existed ? "existing file" : "new file");
    std::filesystem::remove(file_);
    if (existed) WriteBytes(file_, "old");
    {
      // The scope ends without a Commit, so the cleanup checked below is the destructor's work.
      ReplacementFile file(file_);
      file.Append("never committed");
      EXPECT_EQ(Entries(), existed ? 2u : 1u);  // the temporary beside the target
    }
    EXPECT_EQ(std::filesystem::exists(file_), existed);
    if (existed) {
      EXPECT_EQ(ReadBytes(file_), "old");
    }
    EXPECT_EQ(Entries(), existed ? 1u : 0u);
  }
}

// A file size limit stands in for the full disk, as it makes a write fail midway without filling
// anything.
TEST_F(ReplacementFileTest, FullDiskFailsNamingTheFileAndKeepsTheOldOne) {
  WriteBytes(file_, "old");
  const std::string file = file_;
  constexpr rlim_t kLimit = 1000;  // bytes
  const auto limitSize = [] {
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
    // the write fails with an error that can be reported.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{kLimit, kLimit};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
  };
  EXPECT_TRUE(InChild(limitSize, [&] {
    std::optional<ReplacementFile> stream;
    stream.emplace(file);
    stream->Append(std::string(kLimit / 2, 'a'));
    // 500 bytes are already in, so 1000 more would make 1500 and pass the limit of 1000.
    const std::string first = ErrorOf([&] { stream->Append(std::string(kLimit, 'b')); });
    // Once failed, the file takes nothing more and commits nothing.
    const std::string later = ErrorOf([&] { stream->Commit(); });
    // Destroys the file while still in the child, so the parent can then count the entries and
    // find no temporary.
    stream.reset();
    return first == "File too large: " + file && later == "Bad file descriptor: " + file;
  }));
  EXPECT_EQ(ReadBytes(file_), "old");
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(ReplacementFileTest, SymbolicLinkStaysAndTheFileItLeadsToIsReplaced) {
  struct Case {
    const char* what;
    bool targetExists;
  };
  for (const Case& c : {Case{"link to a file", true}, Case{"dangling link", false}}) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::string real = folder.File("real.csv");
    const std::string link = folder.File("link.csv");
    if (c.targetExists) WriteBytes(real, "old");
    // The link's text is relative, so it has to be resolved against the folder of the link, not
    // the working directory.
    std::filesystem::create_symlink("real.csv", link);
    ReplacementFile file(link);
    file.Append("new");
    file.Commit();
    // Renaming a new file onto the link's own path would have turned the link into a regular file.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(real), "new");
  }
}

TEST_F(ReplacementFileTest, ReplacedFileKeepsItsPermissionBits) {
  struct Case {
    mode_t before;
    mode_t after;
  };
  // Set-user-ID, set-group-ID and sticky bits are not carried to the new file.
  for (const Case& c : {Case{0640, 0640}, Case{0604, 0604}, Case{0777, 0777}, Case{06755, 0755}}) {
    SCOPED_TRACE(c.before);
    WriteBytes(file_, "old");
    // chmod sets these bits exactly, whatever the umask. The 0777 case thus also shows that the
    // umask does not narrow the mode of a replacement.
    ASSERT_EQ(chmod(file_.c_str(), c.before), 0);
    ReplacementFile file(file_);
    file.Append("new");
    file.Commit();
    EXPECT_EQ(Mode(file_), c.after);
  }
  std::filesystem::remove(file_);
  // A file without a predecessor gets its mode from the umask: 0666 without 022 is 0644. The mask
  // belongs to the whole process, so it is put back afterwards.
  const mode_t mask = umask(022);
  {
    ReplacementFile file(file_);
    file.Commit();
  }
  umask(mask);
  EXPECT_EQ(Mode(file_), 0644u);
}

TEST_F(ReplacementFileTest, WritableFileInAFolderWithoutWritePermissionIsDenied) {
  // Its final size is not known in advance, so it is never written in place.
  chmod(folder_.Path().c_str(), 0755);
  WriteBytes(file_, "old");
  // Everyone may write the file itself, so a denial can come only from the folder, where no
  // temporary can be created.
  chmod(file_.c_str(), 0666);
  chmod(folder_.Path().c_str(), 0555);
  const std::string file = file_;
  // The group goes first: once the user id has been given up, the process may no longer change its
  // group.
  const auto becomeNobody = [] { return setgid(kNobody) == 0 && setuid(kNobody) == 0; };
  EXPECT_TRUE(InChild(becomeNobody, [&] {
    // The constructor alone must fail, before any content is passed in.
    return ErrorOf([&] { ReplacementFile stream(file); }) == "Access denied: " + file;
  }));
  chmod(folder_.Path().c_str(), 0755);
  EXPECT_EQ(ReadBytes(file_), "old");
  EXPECT_EQ(Entries(), 1u);
}

// The check made before a long task agrees with what a whole replacement then does.
TEST(CheckReplaceableTest, AgreesWithAWholeReplacement) {
  TempFolder folder;
  chmod(folder.Path().c_str(), 0755);
  const std::string open = folder.File("open");
  const std::string locked = folder.File("locked");
  std::filesystem::create_directory(open);
  std::filesystem::create_directory(locked);
  WriteBytes(open + "/real.orbz", "old");
  WriteBytes(locked + "/writable.orbz", "old");
  WriteBytes(locked + "/protected.orbz", "old");
  chmod((open + "/real.orbz").c_str(), 0666);
  chmod((locked + "/writable.orbz").c_str(), 0666);
  // Neither way is open to the child here: it cannot write the file, and it cannot create another
  // in this folder.
  chmod((locked + "/protected.orbz").c_str(), 0644);
  std::filesystem::create_symlink(open + "/real.orbz", locked + "/link.orbz");
  std::filesystem::create_directory(open + "/folder.orbz");
  chmod(open.c_str(), 0777);
  // Permissions are tightened last, because an ordinary owner could not add entries to the folder
  // after this.
  chmod(locked.c_str(), 0555);

  struct Case {
    std::string file;
    const char* message;  // then the file; "" when it can be replaced
  };
  const Case cases[] = {
      {open + "/new.orbz", ""},
      {open + "/real.orbz", ""},
      {locked + "/writable.orbz", ""},  // written in place
      {locked + "/link.orbz", ""},      // the file it leads to lies in a writable folder
      {locked + "/new.orbz", "Access denied: "},
      {locked + "/protected.orbz", "Access denied: "},
      {open + "/folder.orbz", "Is a directory: "},
      {folder.File("missing/new.orbz"), "File not found: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string expected = *c.message == '\0' ? "" : c.message + c.file;
    const auto becomeNobody = [] { return setgid(kNobody) == 0 && setuid(kNobody) == 0; };
    // Each case has its own child, since the switch of user is final. The files are shared with
    // the parent, so what one case writes is there for the following ones.
    EXPECT_TRUE(InChild(becomeNobody, [&] {
      // The check comes before the replacement, so for a new file it still sees a path where
      // nothing exists.
      const std::string checked = ErrorOf([&] { file_io::CheckReplaceable(c.file); });
      const std::string replaced = ErrorOf([&] { file_io::ReplaceFile(c.file, "new"); });
      return checked == expected && replaced == expected;
    }));
  }
  chmod(locked.c_str(), 0755);
}

}  // namespace
}  // namespace orbenza
