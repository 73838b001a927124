/*
 * Moves whole texts in and out, turning failed stream states and file_io's open error number into
 * IoError.
 */
#include "exchange/TextFiles.h"

#include <iostream>
#include <limits>
#include <sstream>

#include "state/Errors.h"
#include "state/FileIo.h"

namespace orbenza::exchange {

std::string ReadTextFile(const std::string& name) {
  if (name == "-") {
    std::ostringstream content;
    // Empty input sets failbit on `content`, not badbit on std::cin, so it gives an empty string.
    content << std::cin.rdbuf();
    if (std::cin.bad()) throw IoError("Cannot read: standard input");
    return content.str();
  }
  int openError = 0;
  auto content = file_io::ReadPrefix(name, std::numeric_limits<std::size_t>::max(), openError);
  if (!content) file_io::Fail(openError, name);
  return *content;
}

void WriteStandardOutput(std::string_view text) {
  std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Flushed before the check, so that errors in writing buffered bytes show there.
  std::cout.flush();
  if (!std::cout) throw IoError("Cannot write: standard output");
}

}  // namespace orbenza::exchange
