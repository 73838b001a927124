#include "ui/Recorder.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include "state/FileIo.h"
#include "ui/EditText.h"
#include "ui/PngBytes.h"

namespace orbenza {
namespace {

constexpr int kStartTimeoutMs = 10000;
constexpr int kFinishTimeoutMs = 30000;
constexpr qint64 kMaxPendingBytes = 64 << 20;  // frames queued for ffmpeg before waiting

[[noreturn]] void Fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

}  // namespace

QStringList FfmpegArguments(QSize size, const QString& absoluteTarget) {
  return {"-hide_banner", "-loglevel", "error", "-y",
          "-f", "rawvideo", "-pix_fmt", "bgra",
          "-video_size", QString("%1x%2").arg(size.width()).arg(size.height()),
          "-framerate", "25", "-i", "pipe:0",
          // The encoder takes even sizes only: an odd side gets a black column or row.
          "-vf", "pad=ceil(iw/2)*2:ceil(ih/2)*2", "-c:v", "libx264", "-pix_fmt", "yuv420p",
          absoluteTarget};
}

Recorder::Recorder(const RecordRequest& request, QSize frameSize, QObject* parent)
    : QObject(parent), request_(request), size_(frameSize.expandedTo(QSize(1, 1))) {
  if (request_.Format == RecordRequest::Kind::PngFrames) {
    if (!QFileInfo(request_.Target).isDir())
      Fail("The folder for the frames does not exist: " + request_.Target);
    return;
  }
  StartFfmpeg();
}

Recorder::~Recorder() {
  if (ffmpeg_.state() == QProcess::NotRunning) return;
  disconnect(&ffmpeg_, nullptr, this, nullptr);
  ffmpeg_.closeWriteChannel();
  if (!ffmpeg_.waitForFinished(kFinishTimeoutMs)) {
    ffmpeg_.kill();
    ffmpeg_.waitForFinished();
  }
  if (ffmpeg_.exitStatus() == QProcess::NormalExit && ffmpeg_.exitCode() == 0)
    KeepMovie();
  else
    QFile::remove(partial_);
}

void Recorder::StartFfmpeg() {
  const QString program = QStandardPaths::findExecutable("ffmpeg");
  if (program.isEmpty())
    Fail("The program ffmpeg was not found. Install it to record a movie, or record PNG frames.");
  // An absolute name starts with '/': ffmpeg never takes it for an option or a protocol.
  // The movie is encoded beside the target under a hidden name and takes the
  // target's place only once ffmpeg has completed it, so a failed recording
  // leaves a movie that was there as it was.
  const QFileInfo target(request_.Target);
  partial_ = target.absoluteDir().filePath(
      QString(".%1.part-%2.mp4").arg(target.fileName()).arg(QCoreApplication::applicationPid()));
  connect(&ffmpeg_, &QProcess::finished, this, &Recorder::FfmpegFinished);
  ffmpeg_.setProcessChannelMode(QProcess::SeparateChannels);
  ffmpeg_.setStandardOutputFile(QProcess::nullDevice());
  ffmpeg_.start(program, FfmpegArguments(size_, partial_));
  if (!ffmpeg_.waitForStarted(kStartTimeoutMs))
    Fail("ffmpeg could not be started: " + ffmpeg_.errorString());
}

// Reading empties the buffer, so a second call returns only what ffmpeg has written since.
QString Recorder::FfmpegTrouble() {
  const QString said = QString::fromLocal8Bit(ffmpeg_.readAllStandardError()).trimmed();
  return said.isEmpty() ? QString() : "\n" + said;
}

void Recorder::AddFrame(const QImage& picture) {
  if (stopped_) return;
  QImage frame(size_, QImage::Format_RGB32);
  frame.fill(Qt::black);
  {
    QPainter painter(&frame);
    painter.drawImage(0, 0, picture);
  }
  if (request_.Format == RecordRequest::Kind::PngFrames) {
    const QString name =
        QDir(request_.Target).filePath(QString("frame-%1.png").arg(frames_, 6, 10, QChar('0')));
    try {
      // Atomic: a frame of an earlier recording under this name stays whole on failure.
      file_io::ReplaceFile(edit_text::FileNameText(name), EncodePng(frame, name));
    } catch (const std::exception& error) {
      Fail("The frame could not be written, the recording stops: " +
           QString::fromStdString(error.what()));
    }
    ++frames_;
    return;
  }
  if (ffmpeg_.state() != QProcess::Running) Fail("ffmpeg has stopped." + FfmpegTrouble());
  for (int y = 0; y < frame.height(); ++y) {
    const auto* line = reinterpret_cast<const char*>(frame.constScanLine(y));
    if (ffmpeg_.write(line, 4 * static_cast<qint64>(frame.width())) < 0)
      Fail("The frame could not be sent to ffmpeg: " + ffmpeg_.errorString());
  }
  while (ffmpeg_.bytesToWrite() > kMaxPendingBytes && ffmpeg_.waitForBytesWritten(1000)) {
  }
  ++frames_;
}

void Recorder::Stop(const QString& failure) {
  if (stopped_) return;
  // Set before the input is closed, because FfmpegFinished ignores an exit while this is false.
  stopped_ = true;
  const bool movie = request_.Format == RecordRequest::Kind::Movie;
  if (movie && ffmpeg_.state() != QProcess::NotRunning) {
    // ffmpeg completes the movie of the frames so far, failure or not.
    ffmpeg_.closeWriteChannel();
    if (failure.isEmpty()) return;  // Finished when it has ended
  }
  // With a failure the signal goes out now; when ffmpeg exits later, Finish is called again and
  // does nothing.
  if (!failure.isEmpty())
    Finish(false, failure);
  else if (movie)
    Finish(false, "ffmpeg has stopped." + FfmpegTrouble());
  else
    Finish(true, QString());
}

void Recorder::FfmpegFinished(int exitCode, QProcess::ExitStatus status) {
  const bool encoded = status == QProcess::NormalExit && exitCode == 0;
  QString kept;
  if (encoded)
    kept = KeepMovie();
  else
    QFile::remove(partial_);
  if (!stopped_) return;  // ended early: the next frame or Stop reports it
  if (!encoded)
    Finish(false, QString("ffmpeg failed (exit code %1).").arg(exitCode) + FfmpegTrouble());
  else if (!kept.isEmpty())
    Finish(false, kept);
  else
    Finish(true, QString());
}

QString Recorder::KeepMovie() {
  const std::string partial = edit_text::FileNameText(partial_);
  const std::string target = edit_text::FileNameText(QFileInfo(request_.Target).absoluteFilePath());
  struct stat existing {};
  if (stat(target.c_str(), &existing) == 0 && chmod(partial.c_str(), existing.st_mode & 0777) != 0)
    errno = 0;  // best effort: the movie keeps the permissions of the one it replaces
  if (rename(partial.c_str(), target.c_str()) == 0) return QString();
  const std::string why = file_io::ErrorMessage(errno, edit_text::FileNameText(request_.Target));
  QFile::remove(partial_);
  return "The movie could not be kept: " + QString::fromStdString(why);
}

void Recorder::Finish(bool ok, const QString& message) {
  if (finished_) return;
  finished_ = true;
  emit Finished(ok, message);
}

}  // namespace orbenza
