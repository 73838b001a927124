/*
 * Converts between lines of bytes and the memo's text, choosing one encoding for the whole text
 * when reading.
 */
#include "ui/CommentText.h"

#include <QStringDecoder>
#include <QStringList>

namespace orbenza {

QString DecodeCommentLines(const std::vector<std::string>& lines) {
  // Lines are joined before decoding, so a single invalid byte turns all of them to Latin-1, not
  // just its own line.
  QByteArray bytes;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) bytes.append('\n');
    bytes.append(lines[i].data(), static_cast<qsizetype>(lines[i].size()));
  }
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (utf8.hasError()) return QString::fromLatin1(bytes);
  return text;
}

std::vector<std::string> EncodeCommentLines(const QString& text) {
  std::vector<std::string> lines;
  // Splitting an empty text would give one empty line instead of none.
  if (text.isEmpty()) return lines;
  QString plain = text;
  plain.remove(QLatin1Char('\r'));
  for (const QString& line : plain.split(QLatin1Char('\n')))
    lines.push_back(line.toUtf8().toStdString());
  return lines;
}

}  // namespace orbenza
