// Any bytes as a commentary file: LoadComment must split them into lines at
// CR LF, LF or CR without losing or adding a byte, and the lines saved again
// must load as the same lines. Any bytes as a configuration name must give a
// commentary name that keeps a prefix of the name and ends in ".txt".

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "state/CommentFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbenza;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string folder = fuzz::ScratchFolder();
  fuzz::WriteFile(folder + "/in..txt", bytes);

  const auto lines = LoadComment(folder + "/in.orbz");
  FUZZ_CHECK(lines.has_value(), "an existing commentary file opens");

  std::string text;
  std::size_t lineEnds = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] == '\r' || bytes[i] == '\n') {
      ++lineEnds;
      if (bytes[i] == '\r' && i + 1 < size && bytes[i + 1] == '\n') ++i;
    } else {
      text += bytes[i];
    }
  }
  std::string joined;
  for (const std::string& line : *lines) {
    FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos, "a line holds a line end");
    joined += line;
  }
  FUZZ_CHECK(joined == text, "the lines hold every byte but the line ends");
  const bool endsWithLineEnd = size > 0 && (bytes.back() == '\r' || bytes.back() == '\n');
  FUZZ_CHECK(lines->size() == lineEnds + (endsWithLineEnd || size == 0 ? 0 : 1),
             "one line per line end, plus an unended last line");

  SaveComment(folder + "/out.orbz", *lines);
  FUZZ_CHECK(LoadComment(folder + "/out.orbz") == lines, "saved lines load as they were");

  const std::string name = CommentFileName(bytes);
  FUZZ_CHECK(name.size() >= 4 && name.compare(name.size() - 4, 4, ".txt") == 0, name);
  const std::string kept = name.substr(0, name.size() - 4);
  FUZZ_CHECK(bytes.compare(0, kept.size(), kept) == 0,
             "the commentary name keeps the front of the configuration name");
  // At most four characters give way: count the bytes that start a UTF-8 character.
  std::size_t removed = 0;
  for (std::size_t i = kept.size(); i < size; ++i) removed += (data[i] & 0xC0) != 0x80;
  FUZZ_CHECK(removed == (kept.size() == size ? 0 : 4), name);
  return 0;
}
