/*
 * Refuses an edit of the dt box when it raises the number of characters that EditDTKeyPress
 * rejects.
 */
#include "ui/DtValidator.h"

#include <QLineEdit>
#include <algorithm>

#include "ui/NumericKeyFilter.h"

namespace orbenza {
namespace {

qsizetype OtherCharacters(const QString& text) {
  return std::count_if(text.begin(), text.end(), [](QChar c) { return !EditDTKeyPress(c); });
}

}  // namespace

// The dt box takes the characters of the other numeric boxes.
bool EditDTKeyPress(QChar c) { return NumericKeyFilter::IsAccepted(c); }

DtValidator::DtValidator(QLineEdit* edit) : QValidator(edit), accepted_(edit->text()) {
  connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { accepted_ = text; });
}

QValidator::State DtValidator::validate(QString& input, int&) const {
  // With "1E-5" accepted the count is 1: "1E-6" also has 1 and passes, while "1E-5x" has 2 and is
  // Invalid.
  return OtherCharacters(input) > OtherCharacters(accepted_) ? Invalid : Acceptable;
}

}  // namespace orbenza
