#pragma once
// The key filter of the numeric edit boxes: a typed character reaches the box
// only when it is a digit, backspace, comma, minus sign or full stop. The
// clipboard shortcuts (Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z, ...) are discarded like
// every other control character. Text that arrives by other ways (the context
// menu's Paste, a middle-click paste, a drop, an input method) is refused when
// it brings in any other character. The filter looks at characters only: it
// does not check the position of the sign or the number of separators.

#include <QObject>
#include <QString>

class QKeyEvent;
class QLineEdit;

namespace orbenza {

class NumericKeyFilter : public QObject {
  Q_OBJECT
 public:
  explicit NumericKeyFilter(QObject* parent = nullptr);

  // Filters keys typed into `box` and refuses foreign text inserted into it.
  void Install(QLineEdit* box);

  // A character that may be typed into a numeric box.
  static bool IsAccepted(QChar c);
  // Whether a key press reaches the box. Keys that type no character (arrows,
  // Home, End, Delete) and the dialog keys (Tab, Enter, Escape) always do.
  static bool AcceptsKey(const QKeyEvent& event);
  // Whether an edit that turned `before` into `after` brought in a character
  // that is not accepted.
  static bool InsertsForeignText(const QString& before, const QString& after);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace orbenza
