// The window with files that are not regular files beside its configuration:
// a commentary or a recent-files list that is a FIFO is refused with a message
// naming it, never waited on, and the rest of the start-up goes on. The FIFOs
// are made in the test's own folder.

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/FormFixture.h"
#include "ui/RecentFiles.h"

namespace orbenza::testing {
namespace {

// Ends the test process when the window waits on a FIFO for longer than it may.
class HangGuard {
 public:
  HangGuard() { alarm(60); }
  ~HangGuard() { alarm(0); }
};

class SpecialFilesTest : public FormFixture {};

TEST_F(SpecialFilesTest, AFifoCommentaryIsReportedAndTheStartUpGoesOn) {
  const HangGuard guard;
  const std::string config = File("ring.orbz");
  WriteConfig(config, [](SimulationState& s) {
    s.Dt = 0.005L;
    PutParticle(s, 1, 0.25L, 0, 0);
  });
  ASSERT_EQ(mkfifo(File("ring..txt").c_str(), 0600), 0);
  WriteStart(config);
  Create();
  ASSERT_EQ(prompts.Errors.size(), 1);
  EXPECT_EQ(prompts.Errors.front(),
            QString::fromStdString("Not a regular file: " + File("ring..txt")));
  EXPECT_EQ(Child<QPlainTextEdit>("Comment")->toPlainText(), "No Comment");
  EXPECT_TRUE(state.IsPresent(1));
  EXPECT_EQ(Child<QLineEdit>("EditDT")->text(), "0.005");
  EXPECT_EQ(state.Dt, 0.001L);  // the rest of the start-up was done
  EXPECT_TRUE(Child<QPushButton>("Go")->isEnabled());
}

TEST_F(SpecialFilesTest, AFifoRecentFilesListIsShownInTheMenuAndLeftAlone) {
  const HangGuard guard;
  const std::string list = File("orbenza.conf");
  ASSERT_EQ(mkfifo(list.c_str(), 0600), 0);
  const std::string config = File("c.orbz");
  WriteConfig(config, [](SimulationState& s) { PutParticle(s, 1, 1, 0, 0); });
  Create();
  prompts.OpenAnswers.push_back(QString::fromStdString(config));
  Action("Open1")->trigger();
  auto* menu = Child<QMenu>("OpenRecent1");
  emit menu->aboutToShow();
  ASSERT_EQ(menu->actions().size(), 1);
  EXPECT_EQ(menu->actions().front()->text(), QString::fromStdString("Not a regular file: " + list));
  EXPECT_FALSE(menu->actions().front()->isEnabled());
  struct stat info {};
  ASSERT_EQ(lstat(list.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_TRUE(prompts.Errors.isEmpty());
}

TEST_F(SpecialFilesTest, ExportPictureWritesAFifoInPlace) {
  const HangGuard guard;
  CreateWith("one.orbz", [](SimulationState& s) { PutParticle(s, 1, 0, 0, 0); });
  form->SetOutputPrompts(&prompts);
  const std::string fifo = File("p.png");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The read end, opened first without waiting, takes the picture (less than a pipe holds).
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  prompts.PictureAnswer = PictureRequest{QString::fromStdString(fifo), QSize(40, 30)};
  Action("ExportPicture1")->trigger();
  QByteArray got;
  char chunk[4096];
  ssize_t n = 0;
  while ((n = read(reader, chunk, sizeof chunk)) > 0) got.append(chunk, n);
  close(reader);
  EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join("; ").toStdString();
  EXPECT_EQ(QImage::fromData(got, "PNG").size(), QSize(40, 30));
  struct stat info {};
  ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(SpecialFilesTest, AnOversizedRecentFilesListIsNeitherReadNorReplaced) {
  const std::string list = File("orbenza.conf");
  const std::string big = "[RecentFiles]\nConfigurations=/a.orbz\n" +
                          std::string(RecentFiles::kMaxBytes, '#') + "\n";
  WriteBytes(list, big);
  RecentFiles recent(QString::fromStdString(list));
  EXPECT_TRUE(recent.Entries().isEmpty());
  EXPECT_EQ(recent.Problem(),
            QString::fromStdString("File too large (over 65536 bytes): " + list));
  recent.Add("/b.orbz");
  EXPECT_EQ(ReadBytes(list), big);
}

}  // namespace
}  // namespace orbenza::testing
