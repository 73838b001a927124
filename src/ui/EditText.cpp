/*
 * Applies the user's decimal separator and Qt's file name encoding at the border between Qt
 * strings and the program's own.
 */
#include "ui/EditText.h"

#include <QFile>
#include <QLocale>

#include "state/NumberText.h"

namespace orbenza::edit_text {

char LocaleSeparator() { return QLocale().decimalPoint() == QStringLiteral(",") ? ',' : '.'; }

// Uses the same separator as TextNumber, so a text shown here can be read back.
QString NumberText(Extended value) {
  return QString::fromStdString(FormatNumber(value, LocaleSeparator()));
}

Extended TextNumber(const QString& text) {
  return ParseNumber(text.toStdString(), LocaleSeparator());
}

std::string FileNameText(const QString& name) { return QFile::encodeName(name).toStdString(); }

QString DisplayFileName(const std::string& name) {
  return QFile::decodeName(QByteArray::fromStdString(name));
}

}  // namespace orbenza::edit_text
