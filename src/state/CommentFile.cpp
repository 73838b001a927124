// The commentary file beside a configuration: lines ended by CR LF, bytes kept
// as they are.

#include "state/CommentFile.h"
#include "state/FileIo.h"

namespace orbenza {
namespace {

constexpr std::size_t kRemovedCharacters = 4;  // the extension with its full stop, "orbz"

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string CommentFileName(const std::string& currentFileName) {
  // Characters, not bytes: a multi-byte UTF-8 character counts once.
  std::size_t cut = currentFileName.size();
  std::size_t removed = 0;
  while (cut > 0 && removed < kRemovedCharacters) {
    --cut;
    if (!IsContinuationByte(currentFileName[cut])) ++removed;
  }
  if (removed < kRemovedCharacters) return currentFileName + ".txt";
  return currentFileName.substr(0, cut) + ".txt";
}

std::optional<std::vector<std::string>> LoadComment(const std::string& currentFileName) {
  const std::string name = CommentFileName(currentFileName);
  int openError = 0;
  const std::optional<std::string> content =
      file_io::ReadBounded(name, kCommentMaxBytes, openError);
  if (!content) return std::nullopt;
  std::vector<std::string> lines;
  const std::string& text = *content;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

void SaveComment(const std::string& currentFileName, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  file_io::ReplaceFile(CommentFileName(currentFileName), text);
}

}  // namespace orbenza
