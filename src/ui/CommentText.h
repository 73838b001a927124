#pragma once
// Text of the commentary memo and the lines of a commentary file. Files are read
// as UTF-8 when their bytes are valid UTF-8, otherwise as Latin-1 (older files
// in a single-byte code page); they are written as UTF-8.

#include <QString>
#include <string>
#include <vector>

namespace orbenza {

QString DecodeCommentLines(const std::vector<std::string>& lines);
// One line per paragraph of the memo; an empty memo has no lines.
std::vector<std::string> EncodeCommentLines(const QString& text);

}  // namespace orbenza
