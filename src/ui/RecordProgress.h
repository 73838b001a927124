#pragma once
// The small window beside the main window while a recording is made: how many
// frames are written, and a button that stops the recording.

#include <QWidget>

class QLabel;
class QPushButton;

namespace orbenza {

class RecordProgress : public QWidget {
  Q_OBJECT
 public:
  explicit RecordProgress(QWidget* parent);

  // "Recording: N frames written to TARGET"; the button stops.
  void ShowRecording(int frames, const QString& target);
  // "Recorded N frames to TARGET" or "Recording failed after N frames"; the button closes.
  void ShowFinished(int frames, const QString& target, bool ok);
  QString Text() const;

 signals:
  void StopClicked();

 private:
  QLabel* label_;
  QPushButton* button_;
  bool finished_ = false;
};

}  // namespace orbenza
