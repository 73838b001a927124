#include "ui/DtValidator.h"

#include <QLineEdit>
#include <algorithm>

namespace orbenza {
namespace {

qsizetype OtherCharacters(const QString& text) {
  return std::count_if(text.begin(), text.end(), [](QChar c) { return !EditDTKeyPress(c); });
}

}  // namespace

bool EditDTKeyPress(QChar c) {
  return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('\b') ||
         c == QLatin1Char(',') || c == QLatin1Char('-') || c == QLatin1Char('.');
}

DtValidator::DtValidator(QLineEdit* edit) : QValidator(edit), accepted_(edit->text()) {
  connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { accepted_ = text; });
}

QValidator::State DtValidator::validate(QString& input, int&) const {
  return OtherCharacters(input) > OtherCharacters(accepted_) ? Invalid : Acceptable;
}

}  // namespace orbenza
