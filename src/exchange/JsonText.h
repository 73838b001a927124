#pragma once
// JSON string literals for the files the doors write (the run summary, the
// first line of a CSV or XYZ file).

#include <string>

namespace orbenza::exchange {

// Appends `text` as a JSON string: in double quotes, with '"' and '\' escaped
// and control characters as \u00XX; other bytes as they are (UTF-8 passes).
void AppendJsonString(std::string& out, const std::string& text);

}  // namespace orbenza::exchange
