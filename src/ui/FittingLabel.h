#pragma once
// A label whose width follows its text, as an auto-sized label does, so a long
// text is never cut off at a fixed width. It stands at its home position; a
// text that would end past the parent's inner right edge moves it left, but
// never further left than `leftLimit` (the right edge of what it follows).

#include <QLabel>
#include <QPoint>

namespace orbenza {

class FittingLabel : public QLabel {
  Q_OBJECT
 public:
  FittingLabel(const QString& text, QPoint home, int leftLimit, QWidget* parent);

  // The new text, then the size (and, when needed, the place) that shows it whole.
  void SetText(const QString& text);
  // Fits the label to its current text, after a change of font or parent.
  void Fit();

 private:
  QPoint home_;
  int leftLimit_;
};

}  // namespace orbenza
