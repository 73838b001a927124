#pragma once
// A recording of the picture: frames of a fixed size, written as numbered PNG
// files (frame-000000.png, frame-000001.png, ...) in a folder, or piped as raw
// pixels to the ffmpeg program, which encodes an MP4 file. ffmpeg is started
// with a fixed argument list through QProcess, never through a shell. Every
// file replaces the one of the same name only when it is complete: a failed
// frame or movie leaves the earlier file as it was.

#include <QImage>
#include <QObject>
#include <QProcess>
#include <QSize>
#include <QString>

#include "ui/OutputPrompts.h"

namespace orbenza {

class Recorder : public QObject {
  Q_OBJECT
 public:
  // Every frame is frameSize (at least 1 x 1). Throws std::runtime_error with a
  // message for the user: a folder that is not there, ffmpeg not installed or
  // not starting.
  Recorder(const RecordRequest& request, QSize frameSize, QObject* parent = nullptr);
  // A movie still being encoded gets its input closed and up to 30 s to end.
  ~Recorder() override;

  const RecordRequest& Request() const { return request_; }
  int FramesWritten() const { return frames_; }
  bool Stopped() const { return stopped_; }

  // Adds `picture`, cropped or padded with black to the frame size. Throws
  // std::runtime_error when the frame cannot be written or ffmpeg has ended.
  void AddFrame(const QImage& picture);
  // No more frames. PNG frames: Finished at once. A movie: ffmpeg's input is
  // closed, Finished comes when it has ended. With a `failure`, Finished(false,
  // failure) at once.
  void Stop(const QString& failure = QString());

 signals:
  // Once, after Stop; ok false: `message` says what went wrong.
  void Finished(bool ok, const QString& message);

 private:
  void StartFfmpeg();
  void FfmpegFinished(int exitCode, QProcess::ExitStatus status);
  QString FfmpegTrouble();
  // Renames the completed movie over the target; the message of a failure, or empty.
  QString KeepMovie();
  void Finish(bool ok, const QString& message);

  RecordRequest request_;
  QSize size_;
  QProcess ffmpeg_;
  QString partial_;  // the movie while ffmpeg encodes it, beside the target
  int frames_ = 0;
  bool stopped_ = false;
  bool finished_ = false;
};

// The arguments given to ffmpeg for raw BGRA frames of `size` on its standard
// input, encoded at 25 frames a second into the MP4 file `absoluteTarget`.
QStringList FfmpegArguments(QSize size, const QString& absoluteTarget);

}  // namespace orbenza
