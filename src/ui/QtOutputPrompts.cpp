/*
 * Asks the user for the settings of a picture export, a recording or particle trails as a chain of
 * modal Qt dialogs. Each question ends with nothing as soon as one dialog is cancelled, so a
 * caller gets either a complete answer or none. No state is kept between calls, and the number
 * questions share one helper that turns Qt's ok flag into an optional.
 */
#include "ui/QtOutputPrompts.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QStringList>
#include <cmath>

namespace orbenza {
namespace {

constexpr int kMaxPictureSide = 8192;

std::optional<int> AskNumber(QWidget* parent, const QString& title, const QString& label,
                             int value, int low, int high) {
  // Qt returns a number after a cancel as well, so only this flag tells the two apart.
  bool ok = false;
  const int n = QInputDialog::getInt(parent, title, label, value, low, high, 1, &ok);
  if (!ok) return std::nullopt;
  return n;
}

}  // namespace

std::optional<PictureRequest> QtOutputPrompts::ExportPicture(QWidget* parent, QSize onScreen) {
  QString name = QFileDialog::getSaveFileName(parent, "Export Picture", "picture.png",
                                              "PNG pictures (*.png)");
  if (name.isEmpty()) return std::nullopt;
  if (!name.endsWith(".png", Qt::CaseInsensitive)) name += ".png";
  // The largest width that keeps the longer side within 8192 pixels: a 1000 x 2000 view allows
  // 8192 * 1000 / 2000 = 4096, which gives a height of 8192. A view already larger than that keeps
  // its own width as the limit, so the upper bound is not below the lower one; the 1 avoids a
  // division by zero.
  const int widest = std::max(kMaxPictureSide * onScreen.width() /
                                  std::max({onScreen.width(), onScreen.height(), 1}),
                              onScreen.width());
  const auto width =
      AskNumber(parent, "Export Picture",
                QString("Width in pixels (%1 on screen; the height follows):").arg(onScreen.width()),
                onScreen.width(), onScreen.width(), widest);
  if (!width) return std::nullopt;
  const int height = static_cast<int>(
      std::lround(static_cast<double>(onScreen.height()) * *width / std::max(onScreen.width(), 1)));
  return PictureRequest{name, QSize(*width, std::max(height, 1))};
}

std::optional<RecordRequest> QtOutputPrompts::Record(QWidget* parent) {
  const QStringList kinds = {"PNG frames in a folder", "MP4 movie (through ffmpeg)"};
  bool ok = false;
  const QString kind = QInputDialog::getItem(parent, "Record", "Save the frames as:", kinds, 0,
                                             false, &ok);
  if (!ok) return std::nullopt;
  RecordRequest request;
  if (kind == kinds[0]) {
    request.Format = RecordRequest::Kind::PngFrames;
    request.Target = QFileDialog::getExistingDirectory(parent, "Folder of the frames");
  } else {
    request.Format = RecordRequest::Kind::Movie;
    request.Target =
        QFileDialog::getSaveFileName(parent, "Record", "movie.mp4", "MP4 movies (*.mp4)");
    // A cancelled dialog leaves the name empty; with the suffix added it would pass the check
    // below as a file called ".mp4".
    if (!request.Target.isEmpty() && !request.Target.endsWith(".mp4", Qt::CaseInsensitive))
      request.Target += ".mp4";
  }
  if (request.Target.isEmpty()) return std::nullopt;
  const auto every = AskNumber(parent, "Record", "Steps between two frames:", request.Every, 1,
                               1000000);
  if (!every) return std::nullopt;
  request.Every = *every;
  return request;
}

std::optional<TrailSettings> QtOutputPrompts::Trails(QWidget* parent,
                                                     const TrailSettings& current) {
  const auto every = AskNumber(parent, "Trail Settings", "Steps between two trail points:",
                               current.Every, 1, 1000000);
  if (!every) return std::nullopt;
  const auto length = AskNumber(parent, "Trail Settings", "Points kept per particle:",
                                current.Length, 1, 100000);
  if (!length) return std::nullopt;
  return TrailSettings{*every, *length};
}

}  // namespace orbenza
