// The window's writes on a really full disk (a small tmpfs filled to the last
// byte): Save, the commentary, Export Picture, the plot windows' exports and
// both kinds of recording. Each failure is reported with a message naming the
// file, and the file that was there before keeps its bytes; nothing half
// written is left beside it.

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include "support/PlotFixture.h"
#include "support/SmallFileSystem.h"
#include "ui/RecordProgress.h"

namespace orbenza::testing {
namespace {

class WindowFullDiskTest : public PlotFixture {
 protected:
  void SetUp() override {
    if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here: " << disk.Why();
  }

  // The window on a configuration in the ordinary temporary folder.
  void CreateWithMovers() {
    CreateWith("movers.orbz", [](SimulationState& s) {
      PutParticle(s, 1, -0.5L, 0, 0, 20, 0, 0);
      PutParticle(s, 40, 0, 0, 0.4L);
    });
    form->SetOutputPrompts(&prompts);
  }
  QString OnDisk(const std::string& name) const { return QString::fromStdString(disk.File(name)); }
  // The files of a folder on the disk, hidden ones included, the filler left out.
  QStringList FilesIn(const QString& folderPath) const {
    QStringList files = QDir(folderPath).entryList(QDir::Files | QDir::Hidden);
    files.removeAll("filler");
    return files;
  }
  // Runs `steps` steps with Go, then stops.
  void Run(int steps) {
    const std::int32_t until = state.TimeCounter + steps;
    EXPECT_TRUE(DuringRunAt(until, [] {}));
    EXPECT_EQ(state.TimeCounter, until);
  }
  void WaitForRecordingToEnd() {
    for (int wait = 0; wait < 300 && form->Recording(); ++wait) QTest::qWait(100);
    ASSERT_FALSE(form->Recording());
  }

  // Inside the fixture's folder; unmounted before that is removed.
  SmallFileSystem disk{folder.Path()};
};

TEST_F(WindowFullDiskTest, SaveAndTheCommentaryKeepTheirFiles) {
  const std::string config = disk.File("ring.orbz");
  WriteConfig(config, [](SimulationState& s) { PutParticle(s, 1, 1, 2, 3); });
  WriteBytes(disk.File("ring..txt"), "Kept commentary\r\n");
  WriteBytes(disk.File("ring..run"), "; kept settings\r\n");
  WriteStart(config);
  Create();
  ASSERT_FALSE(state.DisplayMode);
  const std::string before = ReadBytes(config);
  state.Table.X[1] = 42;
  disk.Fill();

  Action("Save1")->trigger();
  EXPECT_EQ(prompts.Errors, QStringList{"Disk full: " + QString::fromStdString(config)});
  EXPECT_EQ(ReadBytes(config), before);
  EXPECT_EQ(ReadBytes(disk.File("ring..run")), "; kept settings\r\n");

  // Save As onto another file of the disk.
  const std::string other = disk.File("other.orbz");
  WriteBytes(other, "");
  disk.Fill();
  prompts.Errors.clear();
  prompts.SaveAnswers.push_back(QString::fromStdString(other));
  Action("Saveas1")->trigger();
  EXPECT_EQ(prompts.Errors, QStringList{"Disk full: " + QString::fromStdString(other)});
  EXPECT_EQ(ReadBytes(other), "");

  // The commentary, saved when the memo is left.
  state.CurrentFileName = config;
  prompts.Errors.clear();
  auto* comment = Child<QPlainTextEdit>("Comment");
  comment->setPlainText(QString(2000, 'x'));
  prompts.YesNoAnswers.push_back(true);
  LeaveControl(comment);
  EXPECT_EQ(prompts.Errors,
            QStringList{"Disk full: " + QString::fromStdString(disk.File("ring..txt"))});
  EXPECT_EQ(ReadBytes(disk.File("ring..txt")), "Kept commentary\r\n");
  EXPECT_EQ(FilesIn(OnDisk("")),
            (QStringList{"other.orbz", "ring..run", "ring..txt", "ring.orbz"}));
}

TEST_F(WindowFullDiskTest, ExportPictureKeepsTheEarlierPicture) {
  CreateWithMovers();
  const QString name = OnDisk("pic.png");
  const std::string earlier = "an earlier picture";
  WriteBytes(name.toStdString(), earlier);
  disk.Fill();
  for (int times : {1, 3}) {
    SCOPED_TRACE(times);
    prompts.Errors.clear();
    prompts.PictureAnswer = PictureRequest{name, form->Picture().size() * times};
    Action("ExportPicture1")->trigger();
    EXPECT_EQ(prompts.Errors, QStringList{"Disk full: " + name});
    EXPECT_EQ(ReadBytes(name.toStdString()), earlier);
    EXPECT_EQ(FilesIn(OnDisk("")), QStringList{"pic.png"});
  }
}

TEST_F(WindowFullDiskTest, PlotExportsKeepTheirEarlierFiles) {
  OpenSquare();
  ASSERT_TRUE(OpenLaw() && OpenDiagnostics());
  struct Case {
    const char* window;
    const char* button;
    const char* file;
  };
  const Case cases[] = {{"LawWindow", "ExportCsv", "law.csv"},
                        {"LawWindow", "ExportPng", "law.png"},
                        {"DiagnosticsWindow", "ExportCsv", "diagnostics.csv"},
                        {"DiagnosticsWindow", "ExportPng", "diagnostics.png"},
                        {"LawWindow", "ExportSvg", "law.svg"},
                        {"DiagnosticsWindow", "ExportSvg", "diagnostics.svg"}};
  for (const Case& c : cases) WriteBytes(disk.File(c.file), std::string("earlier ") + c.file);
  disk.Fill();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    prompts.Errors.clear();
    prompts.ExportAnswers = {OnDisk(c.file)};
    In<QPushButton>(form->findChild<QWidget*>(c.window), c.button)->click();
    EXPECT_EQ(prompts.Errors, QStringList{"Disk full: " + OnDisk(c.file)});
    EXPECT_EQ(ReadBytes(disk.File(c.file)), std::string("earlier ") + c.file);
  }
  EXPECT_EQ(FilesIn(OnDisk("")).size(), std::size(cases));
}

TEST_F(WindowFullDiskTest, ARecordingOfFramesStopsAtTheFrameThatDoesNotFit) {
  CreateWithMovers();
  const QString frames = OnDisk("frames");
  ASSERT_TRUE(QDir().mkpath(frames));
  auto Frame = [&](int n) { return frames + QString("/frame-%1.png").arg(n, 6, 10, QChar('0')); };

  // Full from the start: the first frame fails, an earlier recording's frame stays.
  WriteBytes(Frame(0).toStdString(), "an earlier frame");
  disk.Fill();
  prompts.RecordAnswer = RecordRequest{RecordRequest::Kind::PngFrames, frames, 1};
  Action("Record1")->trigger();
  EXPECT_FALSE(form->Recording());
  EXPECT_EQ(prompts.Errors, QStringList{"The frame could not be written, the recording stops: "
                                        "Disk full: " + Frame(0)});
  EXPECT_EQ(ReadBytes(Frame(0).toStdString()), "an earlier frame");
  auto* progress = form->findChild<RecordProgress*>("RecordProgress");
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->Text(), "Recording failed after 0 frames");
  EXPECT_EQ(FilesIn(frames), QStringList{"frame-000000.png"});

  // Room for a few frames: the recording stops at the first that does not fit,
  // with one message, while the run goes on to its end.
  QFile::remove(Frame(0));
  disk.Fill();
  disk.Free(4 * 4096);
  prompts.Errors.clear();
  Action("Record1")->trigger();
  ASSERT_TRUE(form->Recording());
  Run(40);
  ASSERT_FALSE(form->Recording());
  const QStringList written = FilesIn(frames);
  const int n = static_cast<int>(written.size());
  ASSERT_GE(n, 1);
  ASSERT_LT(n, 40);
  EXPECT_EQ(prompts.Errors, QStringList{"The frame could not be written, the recording stops: "
                                        "Disk full: " + Frame(n)});
  EXPECT_EQ(progress->Text(), QString("Recording failed after %1 frame%2")
                                  .arg(n)
                                  .arg(n == 1 ? "" : "s"));
  for (int k = 0; k < n; ++k) {
    EXPECT_EQ(written[k], QFileInfo(Frame(k)).fileName());
    EXPECT_EQ(QImage(Frame(k)).size(), form->Picture().size()) << k;  // whole pictures
  }
}

TEST_F(WindowFullDiskTest, AMovieThatCannotBeCompletedKeepsTheEarlierMovie) {
  ASSERT_FALSE(QStandardPaths::findExecutable("ffmpeg").isEmpty()) << "ffmpeg is not installed";
  CreateWithMovers();
  const QString movie = OnDisk("m.mp4");
  WriteBytes(movie.toStdString(), "an earlier movie");
  disk.Fill();
  prompts.RecordAnswer = RecordRequest{RecordRequest::Kind::Movie, movie, 1};
  Action("Record1")->trigger();
  ASSERT_TRUE(form->Recording());
  Run(20);
  WaitForRecordingToEnd();
  ASSERT_EQ(prompts.Errors.size(), 1);
  EXPECT_TRUE(prompts.Errors[0].startsWith("ffmpeg failed")) << prompts.Errors[0].toStdString();
  EXPECT_EQ(ReadBytes(movie.toStdString()), "an earlier movie");
  EXPECT_EQ(FilesIn(OnDisk("")), QStringList{"m.mp4"});

  // With room, the new movie takes the earlier one's place.
  std::filesystem::remove(disk.Filler());
  prompts.Errors.clear();
  Action("Record1")->trigger();
  Run(4);
  WaitForRecordingToEnd();
  EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join('\n').toStdString();
  EXPECT_NE(ReadBytes(movie.toStdString()), "an earlier movie");
  EXPECT_EQ(FilesIn(OnDisk("")), QStringList{"m.mp4"});
}

}  // namespace
}  // namespace orbenza::testing
