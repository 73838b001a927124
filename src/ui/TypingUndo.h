#pragma once
// The undo keys between a text box and its window. A box that is being edited
// (an editable text box with typing of its own to take back or bring back)
// keeps the window's undo and redo keys for that typing, whatever the
// platform's own keys for it are; anywhere else the keys are the window's.

#include <optional>

class QAction;
class QEvent;
class QObject;

namespace orbenza {

enum class TypingStep { Undo, Redo };

// For a key press or shortcut override whose key is one of the shortcuts of
// `undo` or `redo` (enabled or not): the step it asks for; nullopt otherwise.
std::optional<TypingStep> UndoKeyOf(const QEvent& event, const QAction& undo,
                                    const QAction& redo);
// Whether `control` is a QLineEdit or QPlainTextEdit, not read-only, with an
// undo or redo history of its own (setting its text from the program clears it).
bool IsBeingEdited(const QObject& control);
// Takes back or brings back the typing of `control` (see IsBeingEdited).
void StepTyping(QObject& control, TypingStep step);

}  // namespace orbenza
