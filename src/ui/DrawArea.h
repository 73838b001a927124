#pragma once
// The black drawing area above the panel: shows the picture that the views drew
// into the surface's image and reports mouse presses and releases.

#include <QWidget>

#include "ui/QImageSurface.h"
#include <functional>

#include "ui/RepaintPacer.h"

namespace orbenza {

class DrawArea : public QWidget {
  Q_OBJECT
 public:
  DrawArea(const QImageSurface& surface, QWidget* parent);

  // The picture in the surface changed: repaint, at display rate while paced
  // (during a run the picture is drawn at every step).
  void ShowPicture() { pacer_.Request(); }
  void SetRepaintPaced(bool paced) { pacer_.SetPaced(paced); }
  void FlushRepaint() { pacer_.Flush(); }
  bool RepaintPaced() const { return pacer_.Paced(); }
  bool RepaintPending() const { return pacer_.Pending(); }
  // Called at the start of every paint, before the surface is shown: may
  // bring the surface up to date. Empty: none.
  void SetBeforePaint(std::function<void()> hook) { beforePaint_ = std::move(hook); }

 signals:
  void MousePressed(Qt::MouseButton button, QPoint position);
  void MouseReleased(Qt::MouseButton button, QPoint position);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  const QImageSurface& surface_;
  RepaintPacer pacer_;
  std::function<void()> beforePaint_;
};

}  // namespace orbenza
