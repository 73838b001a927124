/*
 * Splits undo handling into three steps for a caller: recognise the key, ask whether the control
 * has typing to step through, then step it.
 */
#include "ui/TypingUndo.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace orbenza {

std::optional<TypingStep> UndoKeyOf(const QEvent& event, const QAction& undo,
                                    const QAction& redo) {
  // Qt sends ShortcutOverride before it fires a shortcut; once that is accepted, the key arrives
  // as an ordinary KeyPress instead, so both types are recognised.
  if (event.type() != QEvent::KeyPress && event.type() != QEvent::ShortcutOverride)
    return std::nullopt;
  const QKeySequence pressed(static_cast<const QKeyEvent&>(event).keyCombination());
  // A key listed for both actions counts as undo.
  if (undo.shortcuts().contains(pressed)) return TypingStep::Undo;
  if (redo.shortcuts().contains(pressed)) return TypingStep::Redo;
  return std::nullopt;
}

bool IsBeingEdited(const QObject& control) {
  if (const auto* box = qobject_cast<const QLineEdit*>(&control))
    return !box->isReadOnly() && (box->isUndoAvailable() || box->isRedoAvailable());
  if (const auto* memo = qobject_cast<const QPlainTextEdit*>(&control)) {
    const QTextDocument* text = memo->document();
    return !memo->isReadOnly() && (text->isUndoAvailable() || text->isRedoAvailable());
  }
  return false;
}

void StepTyping(QObject& control, TypingStep step) {
  const bool undo = step == TypingStep::Undo;
  // A control of neither kind is left untouched.
  if (auto* box = qobject_cast<QLineEdit*>(&control)) {
    undo ? box->undo() : box->redo();
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(&control)) {
    undo ? memo->undo() : memo->redo();
  }
}

}  // namespace orbenza
