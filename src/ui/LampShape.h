#pragma once
// A small filled circle used as a lamp beside the Go button.

#include <QColor>
#include <QWidget>

namespace orbenza {

class LampShape : public QWidget {
  Q_OBJECT
 public:
  LampShape(QColor brush, QWidget* parent);
  QColor Brush() const { return brush_; }
  void SetBrush(QColor brush);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor brush_;
};

}  // namespace orbenza
