// Disk faults through the window's file commands: Save into a folder the user
// may not write, Save on a full disk, Save As onto a folder or into a locked
// folder, Open of a file that vanished after the dialog. The message names the
// file, the file that was there keeps its bytes, and CurrentFileName, the
// start file and the particle table are as the failed command leaves them.
//
// Permission bits do not hold for root, so the cases of an ordinary user run
// the window in a forked child that has become "nobody"; the child's checks
// decide its exit status.

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QLineEdit>
#include <filesystem>
#include <functional>

#include "QtPrinting.h"
#include "state/ConfigFile.h"
#include "support/FormFixture.h"

namespace orbenza::testing {
namespace {

constexpr uid_t kNobody = 65534;

struct ChildLimits {
  bool asNobody = false;
  rlim_t sizeLimit = 0;  // bytes; 0 for none
};

// Runs `body` in a forked child; true when it ran without a failed check.
bool InChild(ChildLimits limits, const std::function<void()>& body) {
  fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    if (limits.sizeLimit > 0) {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{limits.sizeLimit, limits.sizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
    }
    if (limits.asNobody && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(2);
    body();
    fflush(nullptr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class WindowDiskFaultTest : public FormFixture {
 protected:
  // The configuration lives in `locked`, which the user may not write once
  // Lock() ran; the start file lives where anyone may write.
  void SetUp() override {
    chmod(folder.Path().c_str(), 0755);
    std::filesystem::create_directory(File("locked"));
    std::filesystem::create_directory(File("open"));
    chmod(File("open").c_str(), 0777);
    config_ = File("locked/ring.orbz");
    WriteConfig(config_, [](SimulationState& s) { PutParticle(s, 1, 1, 2, 3); });
    chmod(config_.c_str(), 0644);
    WriteStart(config_);
    chmod(StartPath().c_str(), 0666);
    before_ = ReadBytes(config_);
  }
  void Lock() { chmod(File("locked").c_str(), 0555); }
  // Starts the window with the configuration loaded and moves slot 1.
  void StartAndChange() {
    Create();
    ASSERT_FALSE(state.DisplayMode);
    state.Table.X[1] = 42;
  }
  QString Only(const std::string& message, const std::string& file) {
    return QString::fromStdString(message + ": " + file);
  }
  std::string StartPath() const { return File("open/Start.-oz-"); }
  void WriteStart(const std::string& entry) const { WriteBytes(StartPath(), entry); }
  void Create() { form = std::make_unique<MainForm>(state, prompts, StartPath()); }

  std::string config_;
  std::string before_;
};

TEST_F(WindowDiskFaultTest, SaveIntoAFolderWithoutWritePermission) {
  Lock();
  EXPECT_TRUE(InChild({.asNobody = true}, [&] {
    StartAndChange();
    Action("Save1")->trigger();
    EXPECT_EQ(prompts.Errors, QStringList{Only("Access denied", config_)});
    EXPECT_EQ(state.CurrentFileName, config_);
  }));
  EXPECT_EQ(ReadBytes(config_), before_);
  EXPECT_EQ(ReadBytes(StartPath()), config_);

  // A file the user may write is saved all the same, where it is.
  chmod(config_.c_str(), 0666);
  EXPECT_TRUE(InChild({.asNobody = true}, [&] {
    StartAndChange();
    Action("Save1")->trigger();
    EXPECT_EQ(prompts.Errors, QStringList());
  }));
  SimulationState saved;
  ASSERT_NO_THROW(ReadConfiguration(saved, config_));
  LoadSnapshot(saved);
  EXPECT_EQ(saved.Table.X[1], 42);
}

TEST_F(WindowDiskFaultTest, SaveOnAFullDiskKeepsTheOldFile) {
  EXPECT_TRUE(InChild({.sizeLimit = 1000}, [&] {
    StartAndChange();
    Action("Save1")->trigger();
    EXPECT_EQ(prompts.Errors, QStringList{Only("File too large", config_)});
  }));
  EXPECT_EQ(ReadBytes(config_), before_);
  EXPECT_EQ(std::filesystem::directory_iterator(File("locked"))->path().filename(), "ring.orbz");
}

TEST_F(WindowDiskFaultTest, SaveAsIntoAFolderWithoutWritePermission) {
  Lock();
  const std::string chosen = File("locked/new.orbz");
  EXPECT_TRUE(InChild({.asNobody = true}, [&] {
    StartAndChange();
    prompts.SaveAnswers.push_back(QString::fromStdString(chosen));
    Action("Saveas1")->trigger();
    EXPECT_EQ(prompts.Errors, QStringList{Only("Access denied", chosen)});
    // The name was taken before the write failed; the start file was not reached.
    EXPECT_EQ(state.CurrentFileName, chosen);
    EXPECT_EQ(Child<QLineEdit>("FName")->text(), QString::fromStdString(chosen));
    EXPECT_EQ(state.StartEntry, config_);
  }));
  EXPECT_FALSE(std::filesystem::exists(chosen));
  EXPECT_EQ(ReadBytes(StartPath()), config_);
}

TEST_F(WindowDiskFaultTest, SaveAsOntoAFolder) {
  const std::string chosen = File("open/album.orbz");
  std::filesystem::create_directory(chosen);
  WriteBytes(chosen + "/inside", "kept");
  StartAndChange();
  prompts.SaveAnswers.push_back(QString::fromStdString(chosen));
  Action("Saveas1")->trigger();
  EXPECT_EQ(prompts.Errors, QStringList{Only("Is a directory", chosen)});
  EXPECT_EQ(state.CurrentFileName, chosen);
  EXPECT_EQ(ReadBytes(StartPath()), config_);
  EXPECT_EQ(ReadBytes(chosen + "/inside"), "kept");
  EXPECT_EQ(ReadBytes(config_), before_);
}

TEST_F(WindowDiskFaultTest, OpenOfAFileThatVanishedAfterTheDialog) {
  const std::string other = File("open/other.orbz");
  WriteConfig(other, [](SimulationState& s) { PutParticle(s, 1, -7, 0, 0); });
  StartAndChange();
  struct Case {
    const char* what;
    std::function<void()> vanish;
    std::string message;
  };
  const Case cases[] = {
      {"removed", [&] { std::filesystem::remove(other); },
       Only("File not found", other).toStdString()},
      {"a folder now", [&] { std::filesystem::create_directory(other); },
       Only("Is a directory", other).toStdString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prompts.Errors.clear();
    c.vanish();
    prompts.OpenAnswers.push_back(QString::fromStdString(other));
    Action("Open1")->trigger();
    EXPECT_EQ(prompts.Errors, QStringList{QString::fromStdString(c.message)});
    // The name goes back to the file that the table came from.
    EXPECT_EQ(state.CurrentFileName, config_);
    EXPECT_EQ(Child<QLineEdit>("FName")->text(), QString::fromStdString(config_));
    EXPECT_FALSE(state.DisplayMode);
    EXPECT_EQ(state.Table.X[1], 42);  // the table keeps what it had
    EXPECT_EQ(ReadBytes(StartPath()), config_);
  }
}

}  // namespace
}  // namespace orbenza::testing
