#include "ui/DrawArea.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>

namespace orbenza {
namespace {

// Repaints of the picture during a run: at most about 60 a second.
constexpr int kRepaintIntervalMs = 16;

}  // namespace

DrawArea::DrawArea(const QImageSurface& surface, QWidget* parent)
    : QWidget(parent), surface_(surface), pacer_([this] { update(); }, kRepaintIntervalMs, this) {
  // paintEvent fills the whole exposed region itself, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
}

void DrawArea::paintEvent(QPaintEvent* event) {
  QElapsedTimer cost;
  cost.start();
  if (beforePaint_) beforePaint_();
  QPainter painter(this);
  painter.setClipRegion(event->region());
  painter.fillRect(rect(), Qt::black);
  painter.drawImage(0, 0, surface_.Image());
  // A picture that is slow to draw (long trails) is shown less often during a run.
  pacer_.NoteRepaintCost(cost.elapsed());
}

void DrawArea::mousePressEvent(QMouseEvent* event) {
  emit MousePressed(event->button(), event->position().toPoint());
}

void DrawArea::mouseReleaseEvent(QMouseEvent* event) {
  emit MouseReleased(event->button(), event->position().toPoint());
}

}  // namespace orbenza
