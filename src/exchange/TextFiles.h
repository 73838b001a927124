#pragma once
// Text files of the batch program: whole-file reads and standard output. Files
// it writes go through file_io::ReplaceFile or file_io::ReplacementFile.
// Failures throw IoError naming the file ("File not found: ring.csv", ...).

#include <string>
#include <string_view>

namespace orbenza::exchange {

// The whole content of `name`; "-" reads standard input.
std::string ReadTextFile(const std::string& name);

// Writes `text` to standard output and flushes it; throws IoError on failure.
void WriteStandardOutput(std::string_view text);

}  // namespace orbenza::exchange
