#pragma once
// The text elements of an SVG drawing, as a reader of the file finds them.

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextDocumentFragment>

namespace orbenza::testing {

// The contents of every <text> element, entities resolved, spaces trimmed.
inline QStringList SvgTexts(const QString& svg) {
  QStringList texts;
  static const QRegularExpression element("<text[^>]*>(.*?)</text>",
                                          QRegularExpression::DotMatchesEverythingOption);
  for (auto match = element.globalMatch(svg); match.hasNext();) {
    const QString inner = match.next().captured(1);
    texts << QTextDocumentFragment::fromHtml(inner).toPlainText().trimmed();
  }
  return texts;
}

}  // namespace orbenza::testing
