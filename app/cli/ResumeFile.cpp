/*
 * Keeps an ordered list of keys and values and turns it into the text of a resume point and back.
 * Text escapes each value and Parse undoes it, so a value with line breaks still takes one line.
 * Lookups scan the list from the front, which keeps repeated keys in the order they were added.
 * The hex functions let raw bytes travel as such a value.
 */
#include "ResumeFile.h"

#include "state/CommentFile.h"
#include "state/Errors.h"

namespace orbenza::cli {

namespace {

constexpr const char* kFirstLine = "; orbenza-cli run: where `run CK.orbz --continue` goes on\n";

// '%' is escaped as well, so that a value already holding "%0A" survives: it is written "%250A"
// and read back as "%0A".
std::string Escape(const std::string& value) {
  std::string out;
  for (char c : value) {
    if (c == '%') out += "%25";
    else if (c == '\r') out += "%0D";
    else if (c == '\n') out += "%0A";
    else out += c;
  }
  return out;
}

// One pass from left to right that never looks at its own output again, so "%250A" gives "%0A" and
// not a line feed. Other '%' sequences, lower-case "%0d" among them, are copied as they are.
std::string Unescape(const std::string& value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value.compare(i, 3, "%25") == 0) {
      out += '%';
      i += 2;
    } else if (value.compare(i, 3, "%0D") == 0) {
      out += '\r';
      i += 2;
    } else if (value.compare(i, 3, "%0A") == 0) {
      out += '\n';
      i += 2;
    } else {
      out += value[i];
    }
  }
  return out;
}

}  // namespace

// A replaced value keeps its place in the list. With a repeated key only the first entry changes.
void ResumeRecord::Set(const std::string& key, std::string value) {
  for (auto& entry : entries_)
    if (entry.first == key) {
      entry.second = std::move(value);
      return;
    }
  entries_.emplace_back(key, std::move(value));
}

void ResumeRecord::Add(const std::string& key, std::string value) {
  entries_.emplace_back(key, std::move(value));
}

bool ResumeRecord::Has(const std::string& key) const {
  for (const auto& entry : entries_)
    if (entry.first == key) return true;
  return false;
}

// Returns the first match. The reference points into the list, so a later Set or Add can
// invalidate it.
const std::string& ResumeRecord::Get(const std::string& key) const {
  for (const auto& entry : entries_)
    if (entry.first == key) return entry.second;
  throw IoError("No " + key + "= in " + file_);
}

std::vector<std::string> ResumeRecord::All(const std::string& key) const {
  std::vector<std::string> values;
  for (const auto& entry : entries_)
    if (entry.first == key) values.push_back(entry.second);
  return values;
}

// Keys are written unescaped: they must hold no '=' or line break and must not start with ';', or
// Parse reads something else.
std::string ResumeRecord::Text() const {
  std::string text = kFirstLine;
  for (const auto& [key, value] : entries_) text += key + "=" + Escape(value) + "\n";
  return text;
}

ResumeRecord ResumeRecord::Parse(const std::string& text, const std::string& file) {
  ResumeRecord record;
  record.file_ = file;
  std::size_t start = 0;
  int line = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string content = text.substr(start, end - start);
    start = end + 1;
    // Counts comment and blank lines too, so the number in the message is that of the file.
    ++line;
    if (content.empty() || content[0] == ';') continue;
    // Only the first '=' separates, so values may contain more of them. "key=" is an empty value;
    // "=value" is refused.
    const std::size_t eq = content.find('=');
    if (eq == std::string::npos || eq == 0)
      throw IoError("Not a resume file (line " + std::to_string(line) + "): " + file);
    record.entries_.emplace_back(content.substr(0, eq), Unescape(content.substr(eq + 1)));
  }
  return record;
}

std::string ResumeFileName(const std::string& checkpoint) {
  std::string name = CommentFileName(checkpoint);
  // Swaps the last three characters for the new ending, which relies on CommentFileName returning
  // at least three.
  name.replace(name.size() - 3, 3, "resume");
  return name;
}

std::string HexText(const unsigned char* bytes, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(2 * size);
  for (std::size_t i = 0; i < size; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

// Checking the length first keeps every index below in range. Upper-case digits are refused, and
// on a bad digit the bytes before it have already been overwritten.
bool ReadHex(const std::string& text, unsigned char* bytes, std::size_t size) {
  if (text.size() != 2 * size) return false;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  for (std::size_t i = 0; i < size; ++i) {
    const int high = digit(text[2 * i]), low = digit(text[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    bytes[i] = static_cast<unsigned char>(high * 16 + low);
  }
  return true;
}

}  // namespace orbenza::cli
