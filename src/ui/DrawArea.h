#pragma once
// The black drawing area above the panel: shows the picture that the views drew
// into the surface's image and reports mouse presses and releases.

#include <QWidget>

#include "ui/QImageSurface.h"

namespace orbenza {

class DrawArea : public QWidget {
  Q_OBJECT
 public:
  DrawArea(const QImageSurface& surface, QWidget* parent);

 signals:
  void MousePressed(Qt::MouseButton button, QPoint position);
  void MouseReleased(Qt::MouseButton button, QPoint position);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  const QImageSurface& surface_;
};

}  // namespace orbenza
