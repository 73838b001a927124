#pragma once
// Keeps characters other than digits, comma, minus and full stop out of the dt
// box when text is pasted or dropped. Text that the program itself wrote there
// (for example "1E-5") stays editable: an edit is refused only when it adds
// such characters.

#include <QValidator>

class QLineEdit;

namespace orbenza {

// Digits, backspace, comma, minus and full stop.
bool EditDTKeyPress(QChar c);

class DtValidator : public QValidator {
  Q_OBJECT
 public:
  explicit DtValidator(QLineEdit* edit);
  State validate(QString& input, int& position) const override;

 private:
  QString accepted_;  // the box's text after its last change
};

}  // namespace orbenza
