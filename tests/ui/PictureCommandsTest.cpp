// Trails, Export Picture and Record in the window, and the batch program's
// render of the same state.

#include <QAction>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include "state/NumberText.h"
#include "support/FormFixture.h"
#include "ui/RecordProgress.h"

namespace orbenza::testing {
namespace {

// Checks trails, picture export and frame or movie recording by triggering the window's own
// actions and then examining the drawn pixels, the files written and the messages shown. The tests
// share one small state of three particles, written to a configuration file; answers for the
// dialogs are put into the prompts before an action is triggered, since the action reads them at
// once. Runs go through the Go button and end through an after-step observer. Pixel counts rest on
// this function, which masks out the alpha byte so that opaque black counts as unlit.
int Lit(const QImage& image) {
  int lit = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) lit += (image.pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
  return lit;
}

// Conversion to RGB32 gives each pixel an alpha of 255, so pixels compare equal to qRgb values and
// to the window's converted picture whatever format the PNG was stored in. A failed load is an
// EXPECT because ASSERT needs a void function; the caller then gets a null image.
QImage ReadPicture(const QString& name) {
  QImage image(name);
  EXPECT_FALSE(image.isNull()) << name.toStdString();
  return image.convertToFormat(QImage::Format_RGB32);
}

class PictureCommandsTest : public FormFixture {
 protected:
  // Slot 1 moving fast along x, slot 2 at rest far from it, slot 40 along z.
  void CreateWithMovers() {
    // At 60 pixels to the unit, slot 1 starts 30 pixels left of the centre and slot 40 lies 24
    // below it, so their dots never overlap in the short runs here. Slot 2 would be 1800 pixels
    // out and adds nothing to the counts.
    CreateWith("movers.orbz", [](SimulationState& s) {
      PutParticle(s, 1, -0.5L, 0, 0, 20, 0, 0);
      PutParticle(s, 2, 30, 0, 30);
      PutParticle(s, 40, 0, 0, 0.4L);
    });
    // Has to follow CreateWith, which makes the form.
    form->SetOutputPrompts(&prompts);
  }

  // Runs `steps` steps with the Go button, then stops.
  void Run(int steps) {
    // Captured by value below: the observer stays installed after this method returns, so a
    // reference would dangle.
    const int until = state.TimeCounter + steps;
    form->SetAfterStepObserver([this, until] {
      if (state.TimeCounter == until)
        QTimer::singleShot(0, Child<QPushButton>("Go"), &QPushButton::click);
    });
    Child<QPushButton>("Go")->click();
    // These assertions leave only this helper, not the calling test.
    ASSERT_TRUE(state.Stopped);
    ASSERT_EQ(state.TimeCounter, until);
  }
};

TEST_F(PictureCommandsTest, WithTrailsOffARunLeavesOnlyTheDots) {
  CreateWithMovers();
  EXPECT_FALSE(Action("Trails1")->isChecked());
  Run(20);
  EXPECT_EQ(Lit(form->Picture()), 2 * 4);  // slot 2 lies outside the area
  EXPECT_TRUE(state.Trails.Empty());
}

TEST_F(PictureCommandsTest, ATrailFollowsItsSlotAndIsClearedByOpenAndTheFigures) {
  CreateWithMovers();
  prompts.TrailsAnswer = TrailSettings{2, 100};
  Action("TrailSettings1")->trigger();
  EXPECT_EQ(state.Trails.Settings(), (TrailSettings{2, 100}));
  Action("Trails1")->trigger();
  EXPECT_TRUE(state.View.ShowTrails);
  Run(20);
  // With 2 in the settings, 20 steps give 20 / 2 = 10 points, well under the limit of 100.
  EXPECT_EQ(state.Trails.Of(1).size(), 10u);
  // Slot 1 went 0.4 to the right, 24 pixels: a line behind its dot.
  const int lit = Lit(form->Picture());
  // Eight pixels are the two dots; the rest must come from the line, of which the dot covers a
  // part.
  EXPECT_GT(lit, 8 + 15);

  // Turned a quarter turn about the depth axis, the trail is drawn upwards.
  state.View.Orientation.Psi = std::acos(-1.0L) / 2;
  // The angle was set directly in the state, so the picture is stale until it is painted again.
  form->FormPaint();
  EXPECT_GT(Lit(form->Picture()), 8 + 15);
  const QPoint centre(state.View.CentreX, state.View.CentreY);
  // After the turn slot 1's path runs from 30 to 6 pixels below the centre. Ten pixels below is
  // -10/60 = -0.17, on the line and clear of the dot at its end.
  EXPECT_NE(form->Picture().pixel(centre.x(), centre.y() + 10) & 0xFFFFFF, 0u);  // x = -0.17

  Action("Spiral1")->trigger();
  EXPECT_TRUE(state.Trails.Empty());
  Action("Davez1")->trigger();
  EXPECT_EQ(Lit(form->Picture()), 8);
  // Four steps are enough for new points at an interval of 2, so the emptiness after Open is due
  // to Open.
  Run(4);
  EXPECT_FALSE(state.Trails.Empty());
  prompts.OpenAnswers.push_back(QString::fromStdString(File("movers.orbz")));
  Action("Open1")->trigger();
  EXPECT_TRUE(state.Trails.Empty());

  Action("Trails1")->trigger();  // off again: the dots alone
  Run(4);
  EXPECT_EQ(Lit(form->Picture()), 8);
}

TEST_F(PictureCommandsTest, ExportPictureWritesTheDrawingAreaAtItsSizeOrLarger) {
  CreateWithMovers();
  Action("ShowNumbers1")->trigger();
  const QString name = QString::fromStdString(File("p.png"));
  const QSize onScreen = form->Picture().size();
  prompts.PictureAnswer = PictureRequest{name, onScreen};
  EXPECT_EQ(Action("ExportPicture1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
  Action("ExportPicture1")->trigger();
  // The prompt is offered the drawing area's current size, once for one export.
  ASSERT_EQ(prompts.OnScreenSizes, QList<QSize>{onScreen});
  EXPECT_EQ(ReadPicture(name), form->Picture().convertToFormat(QImage::Format_RGB32));

  // Twice as large: Scale and the centre scaled, slot 40 at (0, 0, 0.4) twice as far below.
  const ViewState before = state.View;
  // The second export goes to the same name, so it also has to replace the first file.
  prompts.PictureAnswer = PictureRequest{name, onScreen * 2};
  Action("ExportPicture1")->trigger();
  const QImage large = ReadPicture(name);
  ASSERT_EQ(large.size(), onScreen * 2);
  // Half of the doubled width is the width on screen, and likewise for the height.
  const int cx = onScreen.width(), cy = onScreen.height();  // the centre, halves to even
  // Slot 40 is 0.4 * 60 * 2 = 48 pixels down.
  EXPECT_EQ(large.pixel(cx, cy + 48), qRgb(255, 255, 0));
  EXPECT_EQ(large.pixel(cx - 60, cy), qRgb(0, 255, 0));  // slot 1 at x = -0.5
  EXPECT_EQ(state.View.Scale, before.Scale);  // the window's view is left as it was
  EXPECT_EQ(state.View.CentreX, before.CentreX);
  EXPECT_TRUE(prompts.Errors.isEmpty());
}

TEST_F(PictureCommandsTest, ExportPictureReportsAFileThatCannotBeWritten) {
  CreateWithMovers();
  // The folder "missing" is never made, so the write fails and one message must name the path.
  prompts.PictureAnswer =
      PictureRequest{QString::fromStdString(File("missing/p.png")), form->Picture().size()};
  Action("ExportPicture1")->trigger();
  ASSERT_EQ(prompts.Errors.size(), 1);
  EXPECT_TRUE(prompts.Errors[0].contains("missing/p.png"));
}

TEST_F(PictureCommandsTest, RenderOfTheBatchProgramEqualsTheWindowsPicture) {
  CreateWithMovers();
  // Turns and moves the view away from its defaults, so that options the batch program ignored
  // would show up as differing pixels.
  for (int n = 0; n < 3; ++n) form->VazTeta1Click();
  form->VazPhiClick();
  form->VazForvardClick();
  for (bool taon : {false, true}) {
    SCOPED_TRACE(taon ? "taon" : "gravon");
    if (taon) Child<QRadioButton>("Taoscope")->click();
    form->FormPaint();
    const QImage window = form->Picture().convertToFormat(QImage::Format_RGB32);
    const ViewState& v = state.View;
    const QString png = QString::fromStdString(File("render.png"));
    QProcess cli;
    // No step has been run, so the file still holds the window's particles. The view's numbers are
    // passed through FormatExact, as a rounded angle or scale could shift a dot by a pixel.
    cli.start(ORBENZA_CLI_PATH,
              {"render", QString::fromStdString(File("movers.orbz")), "-o", png, "--size",
               QString("%1x%2").arg(window.width()).arg(window.height()), "--teta",
               QString::fromStdString(FormatExact(v.Orientation.Teta, '.')), "--psi",
               QString::fromStdString(FormatExact(v.Orientation.Psi, '.')), "--phi",
               QString::fromStdString(FormatExact(v.Orientation.Phi, '.')), "--scale",
               QString::fromStdString(FormatExact(v.Scale, '.')), "--mode",
               taon ? "taon" : "gravon"});
    ASSERT_TRUE(cli.waitForFinished(30000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    const QImage rendered = ReadPicture(png);
    // Must hold before the loop, which reads both images at the same coordinates.
    ASSERT_EQ(rendered.size(), window.size());
    for (int y = 0; y < window.height(); ++y)
      for (int x = 0; x < window.width(); ++x)
        ASSERT_EQ(rendered.pixel(x, y), window.pixel(x, y)) << x << "," << y;
    // Two blank pictures would be equal too; this shows that the dots were there.
    EXPECT_EQ(Lit(window), 8);
  }
}

TEST_F(PictureCommandsTest, RecordWritesNumberedFramesUntilTheRunStops) {
  CreateWithMovers();
  // The folder is made first because Record reports a missing one instead of creating it.
  QDir(QString::fromStdString(File(""))).mkdir("frames");
  const QString folder = QString::fromStdString(File("frames"));
  prompts.RecordAnswer = RecordRequest{RecordRequest::Kind::PngFrames, folder, 3};
  Action("Record1")->trigger();
  EXPECT_TRUE(form->Recording());
  EXPECT_EQ(Action("Record1")->text(), "Stop Recording");
  auto* progress = form->findChild<RecordProgress*>("RecordProgress");
  ASSERT_NE(progress, nullptr);
  EXPECT_TRUE(progress->isVisible());

  QString during;
  form->SetAfterStepObserver([&] {
    // Read in mid-run, since the text changes once the recording ends.
    if (state.TimeCounter == 7) during = progress->Text();
    if (state.TimeCounter == 10)
      QTimer::singleShot(0, Child<QPushButton>("Go"), &QPushButton::click);
  });
  Child<QPushButton>("Go")->click();
  EXPECT_EQ(during, "Recording: 3 frames written to " + folder);  // steps 0, 3, 6
  EXPECT_FALSE(form->Recording());
  EXPECT_EQ(Action("Record1")->text(), "Record\u2026");
  // Frames fall on steps 0, 3, 6 and 9; the run is stopped at 10, before step 12 would add a
  // fifth.
  EXPECT_EQ(progress->Text(), "Recorded 4 frames to " + folder);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files),
            (QStringList{"frame-000000.png", "frame-000001.png", "frame-000002.png",
                         "frame-000003.png"}));
  // The last frame is step 9; the next run records nothing.
  const QImage nine = ReadPicture(folder + "/frame-000003.png");
  EXPECT_EQ(nine.size(), form->Picture().size());
  EXPECT_EQ(Lit(nine), 8);
  // Steps 11 to 13 include 12, which would have been a frame had recording gone on.
  Run(3);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 4);
  EXPECT_TRUE(prompts.Errors.isEmpty());
}

TEST_F(PictureCommandsTest, RecordStopsFromTheMenuAndReportsAMissingFolder) {
  CreateWithMovers();
  const QString folder = QString::fromStdString(File(""));
  prompts.RecordAnswer = RecordRequest{RecordRequest::Kind::PngFrames, folder, 1};
  Action("Record1")->trigger();
  Action("Record1")->trigger();  // Stop Recording
  EXPECT_FALSE(form->Recording());
  // The first frame is written when recording starts, without any run.
  EXPECT_TRUE(QFileInfo(folder + "/frame-000000.png").exists());

  prompts.RecordAnswer = RecordRequest{RecordRequest::Kind::PngFrames, folder + "/none", 1};
  Action("Record1")->trigger();
  EXPECT_FALSE(form->Recording());
  ASSERT_EQ(prompts.Errors.size(), 1);
  EXPECT_EQ(prompts.Errors[0], "The folder for the frames does not exist: " + folder + "/none");
}

TEST_F(PictureCommandsTest, RecordingAMovieWithoutFfmpegIsReported) {
  CreateWithMovers();
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", QByteArray("/nonexistent"));
  prompts.RecordAnswer =
      RecordRequest{RecordRequest::Kind::Movie, QString::fromStdString(File("m.mp4")), 1};
  Action("Record1")->trigger();
  // PATH belongs to the whole process, so it is restored before the assertions, one of which could
  // leave the test early and spoil later tests.
  qputenv("PATH", path);
  EXPECT_FALSE(form->Recording());
  ASSERT_EQ(prompts.Errors.size(), 1);
  EXPECT_TRUE(prompts.Errors[0].startsWith("The program ffmpeg was not found."));
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(File("m.mp4"))));
}

// Needs the ffmpeg program, which the set-up script installs.
TEST_F(PictureCommandsTest, RecordingAMovieThroughFfmpeg) {
  ASSERT_FALSE(QStandardPaths::findExecutable("ffmpeg").isEmpty()) << "ffmpeg is not installed";
  CreateWithMovers();
  const QString movie = QString::fromStdString(File("m.mp4"));
  prompts.RecordAnswer = RecordRequest{RecordRequest::Kind::Movie, movie, 2};
  Action("Record1")->trigger();
  ASSERT_TRUE(form->Recording());
  auto* progress = form->findChild<RecordProgress*>("RecordProgress");
  Run(10);  // frames at steps 0, 2, ..., 10
  // The recording may outlast the run while ffmpeg finishes the file. qWait keeps the event loop
  // turning so that its end is noticed, for at most 300 * 100 ms = 30 seconds.
  for (int wait = 0; wait < 300 && form->Recording(); ++wait) QTest::qWait(100);
  ASSERT_FALSE(form->Recording());
  EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join("\n").toStdString();
  EXPECT_EQ(progress->Text(), "Recorded 6 frames to " + movie);
  QProcess probe;
  // Counts the frames by decoding the movie, and prints width, height and count on one line.
  probe.start("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0",
                          "-show_entries", "stream=nb_read_frames,width,height", "-of", "csv=p=0",
                          movie});
  ASSERT_TRUE(probe.waitForFinished(30000));
  const QSize size = form->Picture().size();
  // Odd sides are expected one pixel larger in the movie: 401 becomes 402, while 400 stays.
  const int evenW = size.width() + size.width() % 2, evenH = size.height() + size.height() % 2;
  EXPECT_EQ(QString(probe.readAllStandardOutput()).trimmed(),
            QString("%1,%2,6").arg(evenW).arg(evenH));
}

}  // namespace
}  // namespace orbenza::testing
