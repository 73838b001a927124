#pragma once
// Conversions between the program's texts and Qt's: the user's decimal
// separator, number text, and file names.

#include <QString>
#include <string>

#include "state/Extended.h"

namespace orbenza::edit_text {

// ',' when the user's locale (QLocale's default) writes decimals with a comma, else '.'.
char LocaleSeparator();
// The number as text with the locale's separator.
QString NumberText(Extended value);
// The number in `text`, read with the locale's separator; throws ConversionError.
Extended TextNumber(const QString& text);
// A file name as the file functions take it, and back.
std::string FileNameText(const QString& name);
QString DisplayFileName(const std::string& name);

}  // namespace orbenza::edit_text
