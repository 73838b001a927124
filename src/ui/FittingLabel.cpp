/*
 * Keeps a label as large as its text and shifts it left when it would leave its parent.
 */
#include "ui/FittingLabel.h"

#include <algorithm>

namespace orbenza {

FittingLabel::FittingLabel(const QString& text, QPoint home, int leftLimit, QWidget* parent)
    : QLabel(text, parent), home_(home), leftLimit_(leftLimit) {
  Fit();
}

void FittingLabel::SetText(const QString& text) {
  if (text == this->text()) return;
  setText(text);
  Fit();
}

void FittingLabel::Fit() {
  const QSize size = sizeHint();
  int left = home_.x();
  if (const QWidget* parent = parentWidget()) {
    const int innerRight = parent->contentsRect().right() + 1;
    // With an inner right edge of 300, a home of 250 and a width of 80, left becomes 220, or
    // leftLimit_ if that is larger.
    if (left + size.width() > innerRight) left = std::max(leftLimit_, innerRight - size.width());
  }
  const QRect fitted(QPoint(left, home_.y()), size);
  if (geometry() != fitted) setGeometry(fitted);
}

}  // namespace orbenza
