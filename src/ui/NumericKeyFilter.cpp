#include "ui/NumericKeyFilter.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <memory>

namespace orbenza {

NumericKeyFilter::NumericKeyFilter(QObject* parent) : QObject(parent) {}

void NumericKeyFilter::Install(QLineEdit* box) {
  box->installEventFilter(this);
  // The last text the box held before a user edit. textEdited comes before
  // textChanged, so while textEdited runs this still holds the text before the edit;
  // the program's own setText only raises textChanged.
  auto accepted = std::make_shared<QString>(box->text());
  connect(box, &QLineEdit::textChanged, box, [box, accepted] { *accepted = box->text(); });
  connect(box, &QLineEdit::textEdited, box, [box, accepted](const QString& now) {
    if (!InsertsForeignText(*accepted, now)) return;
    const QString before = *accepted;
    int prefix = 0;
    while (prefix < before.size() && prefix < now.size() && before[prefix] == now[prefix]) ++prefix;
    box->setText(before);
    box->setCursorPosition(prefix);
  });
}

bool NumericKeyFilter::IsAccepted(QChar c) {
  return (c >= u'0' && c <= u'9') || c == u'\b' || c == u',' || c == u'-' || c == u'.';
}

bool NumericKeyFilter::AcceptsKey(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  const bool control =
      modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier);
  switch (event.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
      return true;
    case Qt::Key_Backspace:
      // Ctrl+Backspace types the control character DEL, not a backspace.
      return !control;
    default:
      break;
  }
  // Ctrl with a letter types a control character (Ctrl+V is 0x16).
  if (control && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) return false;
  const QString text = event.text();
  return std::all_of(text.begin(), text.end(), IsAccepted);
}

bool NumericKeyFilter::InsertsForeignText(const QString& before, const QString& after) {
  // The inserted part is what lies between the common beginning and the common end.
  qsizetype prefix = 0;
  while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
    ++prefix;
  qsizetype suffix = 0;
  while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
    ++suffix;
  const QStringView inserted = QStringView(after).mid(prefix, after.size() - prefix - suffix);
  return !std::all_of(inserted.begin(), inserted.end(), IsAccepted);
}

bool NumericKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && !AcceptsKey(*static_cast<QKeyEvent*>(event)))
    return true;
  return QObject::eventFilter(watched, event);
}

}  // namespace orbenza
