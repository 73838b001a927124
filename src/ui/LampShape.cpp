/*
 * Draws the largest centred circle that fits the widget, and repaints when its colour changes.
 */
#include "ui/LampShape.h"

#include <QPainter>
#include <algorithm>

namespace orbenza {

LampShape::LampShape(QColor brush, QWidget* parent) : QWidget(parent), brush_(brush) {}

void LampShape::SetBrush(QColor brush) {
  brush_ = brush;
  update();
}

void LampShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::black);
  painter.setBrush(brush_);
  // One pixel is left for the outline: a 17 x 21 widget gets a circle of 16 at (0, 2).
  const int side = std::min(width(), height()) - 1;
  painter.drawEllipse((width() - side) / 2, (height() - side) / 2, side, side);
}

}  // namespace orbenza
