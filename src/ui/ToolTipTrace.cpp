/*
 * An application-wide event filter gathers the frames of tooltip windows into one region: a show
 * starts the region afresh, and moves, resizes and the hide add to it. The region outlives the
 * hide, so the query can still be answered once the tip is gone. The filter returns false for
 * every event and so only observes.
 */
#include "ui/ToolTipTrace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QWidget>

namespace orbenza {

void ToolTipTrace::Follow(bool on) {
  QCoreApplication* app = QCoreApplication::instance();
  if (on == following_ || !app) return;
  following_ = on;
  trace_ = QRegion();
  if (on)
    app->installEventFilter(this);
  else
    app->removeEventFilter(this);
}

bool ToolTipTrace::OnlyUnderTheLastTip(const QRegion& globalArea) const {
  // An empty area is ruled out first, because subtracting from it also leaves nothing and would
  // count as covered.
  return !globalArea.isEmpty() && globalArea.subtracted(trace_).isEmpty();
}

bool ToolTipTrace::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::Move &&
      type != QEvent::Resize)
    return false;
  if (!watched->isWidgetType()) return false;
  const auto* widget = static_cast<const QWidget*>(watched);
  if (widget->windowType() != Qt::ToolTip) return false;
  const QRect now = widget->frameGeometry();
  switch (type) {
    case QEvent::Show:
      trace_ = now;
      break;
    case QEvent::Move:
      // The event arrives after the move, so the rectangle left behind is rebuilt from the old
      // position and the present size.
      trace_ += QRect(static_cast<QMoveEvent*>(event)->oldPos(), now.size());
      trace_ += now;
      break;
    case QEvent::Resize:
      trace_ += QRect(now.topLeft(), static_cast<QResizeEvent*>(event)->oldSize());
      trace_ += now;
      break;
    default:  // Hide
      trace_ += now;
      break;
  }
  return false;
}

}  // namespace orbenza
