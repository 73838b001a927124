/*
 * Shows a recording's progress in a small tool window with one label and one button. The two Show
 * methods set the texts and a finished flag together, and the flag decides what a click does.
 */
#include "ui/RecordProgress.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orbenza {
namespace {

QString Frames(int n) { return QString("%1 %2").arg(n).arg(n == 1 ? "frame" : "frames"); }

}  // namespace

RecordProgress::RecordProgress(QWidget* parent)
    : QWidget(parent, Qt::Tool), label_(new QLabel(this)), button_(new QPushButton(this)) {
  setObjectName("RecordProgress");
  setWindowTitle("Record");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label_);
  layout->addWidget(button_);
  // Connected once: the flag is read at the click, so the same button asks for a stop during a
  // recording and afterwards only hides the window, which can be shown again.
  connect(button_, &QPushButton::clicked, this, [this] {
    if (finished_)
      hide();
    else
      emit StopClicked();
  });
}

void RecordProgress::ShowRecording(int frames, const QString& target) {
  finished_ = false;
  label_->setText("Recording: " + Frames(frames) + " written to " + target);
  button_->setText("Stop Recording");
}

void RecordProgress::ShowFinished(int frames, const QString& target, bool ok) {
  finished_ = true;
  label_->setText(ok ? "Recorded " + Frames(frames) + " to " + target
                     : "Recording failed after " + Frames(frames));
  button_->setText("Close");
}

QString RecordProgress::Text() const { return label_->text(); }

}  // namespace orbenza
