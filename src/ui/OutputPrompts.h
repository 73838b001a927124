#pragma once
// The questions of the picture commands (Export Picture, Record, trail
// settings), so tests can answer them. QtOutputPrompts asks the user.

#include <QSize>
#include <QString>
#include <optional>

#include "state/TrailStore.h"

class QWidget;

namespace orbenza {

struct PictureRequest {
  QString FileName;  // the PNG file to write
  QSize Size;        // at least the size on screen, same shape
};

struct RecordRequest {
  enum class Kind { PngFrames, Movie };
  Kind Format = Kind::PngFrames;
  QString Target;  // the folder of the frames, or the MP4 file
  int Every = 10;  // steps between two frames, at least 1
};

class OutputPrompts {
 public:
  virtual ~OutputPrompts() = default;
  // nullopt: the user cancelled.
  virtual std::optional<PictureRequest> ExportPicture(QWidget* parent, QSize onScreen) = 0;
  virtual std::optional<RecordRequest> Record(QWidget* parent) = 0;
  virtual std::optional<TrailSettings> Trails(QWidget* parent, const TrailSettings& current) = 0;
};

}  // namespace orbenza
