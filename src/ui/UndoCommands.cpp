/*
 * QUndoStack::push calls redo itself, so the first redo only sets a flag; after that, undo and
 * redo each pass a stored state to the callback.
 */
#include "ui/UndoCommands.h"

#include <utility>

namespace orbenza {

StateChangeCommand::StateChangeCommand(const QString& text, UndoState before, UndoState after,
                                       Show show)
    : QUndoCommand(text),
      before_(std::move(before)),
      after_(std::move(after)),
      show_(std::move(show)) {}

void StateChangeCommand::undo() { show_(before_); }

void StateChangeCommand::redo() {
  if (!pushed_) {
    pushed_ = true;
    return;
  }
  show_(after_);
}

}  // namespace orbenza
