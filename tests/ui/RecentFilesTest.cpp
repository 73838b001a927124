// File > Open Recent: the last ten configurations, kept across starts, greyed
// out once gone, opened as Open opens them.

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <filesystem>

#include "support/FormFixture.h"
#include "support/SmallFileSystem.h"
#include "ui/RecentFiles.h"

namespace orbenza::testing {
namespace {

// Writes small configuration files, opens and saves them through the window's own actions and
// reads the recent list back from the menu. Answers for the file prompts are queued before an
// action is triggered, because the action asks for them while it runs. The menu is never popped
// up, so its aboutToShow signal is emitted by hand before the entries are read.
class RecentFilesTest : public FormFixture {
 protected:
  // Slot 1 is placed at x = n, so the table shows which file was opened.
  std::string Config(int n) {
    const std::string path = File("c" + std::to_string(n) + ".orbz");
    WriteConfig(path, [n](SimulationState& s) { PutParticle(s, 1, n, 0, 0); });
    return path;
  }
  void Open(const std::string& path) {
    prompts.OpenAnswers.push_back(QString::fromStdString(path));
    Action("Open1")->trigger();
  }
  // The entries as the menu shows them when it opens: file name and enabled.
  QList<QPair<QString, bool>> Shown() {
    auto* menu = Child<QMenu>("OpenRecent1");
    emit menu->aboutToShow();
    QList<QPair<QString, bool>> shown;
    for (QAction* action : menu->actions()) shown << qMakePair(action->data().toString(), action->isEnabled());
    return shown;
  }
  static QString Q(const std::string& s) { return QString::fromStdString(s); }
};

TEST_F(RecentFilesTest, ListsOpenedAndSavedFilesMostRecentFirst) {
  const std::string a = Config(1), b = Config(2), c = File("saved.orbz");
  Create();
  EXPECT_TRUE(Shown().isEmpty());
  EXPECT_FALSE(Child<QMenu>("OpenRecent1")->menuAction()->isEnabled());
  Open(a);
  Open(b);
  prompts.SaveAnswers = {Q(c)};
  Action("Saveas1")->trigger();
  Open(a);  // again: moves to the top, listed once
  const QList<QPair<QString, bool>> expected = {{Q(a), true}, {Q(c), true}, {Q(b), true}};
  EXPECT_EQ(Shown(), expected);
  EXPECT_TRUE(Child<QMenu>("OpenRecent1")->menuAction()->isEnabled());
  EXPECT_EQ(Child<QMenu>("OpenRecent1")->actions().at(0)->text(), "&1 " + Q(a));
}

TEST_F(RecentFilesTest, KeepsTenAndOutlivesTheWindow) {
  std::vector<std::string> configs;
  for (int n = 1; n <= 12; ++n) configs.push_back(Config(n));
  Create();
  for (const std::string& path : configs) Open(path);
  // The first window is destroyed before the second is made, so the list can only come from what
  // was stored.
  form.reset();
  Create();  // a new start reads the list back; the start file's file comes first
  const auto shown = Shown();
  ASSERT_EQ(shown.size(), RecentFiles::kCapacity);
  // The files were opened in the order c1 to c12, so the list runs from configs[11], which is c12,
  // down to configs[2], which is c3; c1 and c2 have dropped out.
  for (int n = 0; n < RecentFiles::kCapacity; ++n) EXPECT_EQ(shown[n].first, Q(configs[11 - n]));
  // The tenth entry has 0 as its access key, since 1 belongs to the first entry.
  EXPECT_EQ(Child<QMenu>("OpenRecent1")->actions().at(9)->text().left(4), "1&0 ");
}

TEST_F(RecentFilesTest, AGoneFileIsGreyedOutAndAnEntryOpensItsFile) {
  const std::string a = Config(1), b = Config(2);
  Create();
  Open(a);
  Open(b);
  std::filesystem::remove(b);
  const QList<QPair<QString, bool>> expected = {{Q(b), false}, {Q(a), true}};
  EXPECT_EQ(Shown(), expected);

  // Entry 1 is the older file, which still exists; opening it moves it ahead of the removed one.
  Child<QMenu>("OpenRecent1")->actions().at(1)->trigger();
  EXPECT_EQ(state.CurrentFileName, a);
  EXPECT_EQ(Child<QLineEdit>("FName")->text(), Q(a));
  EXPECT_EQ(state.Table.X[1], 1);
  EXPECT_EQ(ReadBytes(StartPath()), a);  // as Open does
  EXPECT_EQ(Shown().front().first, Q(a));
  EXPECT_TRUE(prompts.Errors.isEmpty());
}

TEST_F(RecentFilesTest, RelativeNamesAreKeptAbsolute) {
  RecentFiles recent(Q(File("list.conf")));
  const QString cwd = QString::fromStdString(std::filesystem::current_path().string());
  // The test creates no such file, so the name is made absolute and its \"..\" resolved from the
  // text alone.
  recent.Add("some/where/../x.orbz");
  EXPECT_EQ(recent.Entries(), QStringList{cwd + "/some/x.orbz"});
}

// A list that cannot be written (its file on a full disk, through a symbolic
// link, where QSettings alone reported success and left an empty file) is
// reported; the file is opened all the same and the list keeps what it had.
TEST_F(RecentFilesTest, AListThatCannotBeWrittenIsReported) {
  SmallFileSystem disk(folder.Path());
  if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here: " << disk.Why();
  const std::string a = Config(1);
  const std::string kept = disk.File("orbenza.conf");
  const std::string before = "[RecentFiles]\nConfigurations=/x.orbz\n";
  WriteBytes(kept, before);
  const QString list = RecentFilesPath(Q(StartPath()));
  std::filesystem::create_symlink(kept, list.toStdString());
  disk.Fill();
  Create();
  Open(a);
  EXPECT_EQ(state.CurrentFileName, a);
  EXPECT_TRUE(prompts.Errors.isEmpty());
  EXPECT_EQ(prompts.Informations,
            QStringList{"The list of recent files could not be written: " + list});
  EXPECT_EQ(ReadBytes(kept), before);

  // Run > Keep Run Settings with Files keeps its tick in the same file.
  Action("KeepRunSettings1")->trigger();
  EXPECT_EQ(prompts.Errors, QStringList{"Disk full: " + list});
  EXPECT_EQ(ReadBytes(kept), before);
}

}  // namespace
}  // namespace orbenza::testing
