#pragma once
// The one kind of undoable command: a change of the state from one UndoState
// to another (a run, a step, the editing dialog, the velocity reset, the figure
// commands, Revert to Saved). The change has already been made when the
// command is pushed, so its first redo does nothing; later redos and undos hand
// the state to bring back to `show`, which restores and shows it.

#include <QUndoCommand>
#include <functional>

#include "state/UndoState.h"

namespace orbenza {

class StateChangeCommand : public QUndoCommand {
 public:
  using Show = std::function<void(const UndoState&)>;
  StateChangeCommand(const QString& text, UndoState before, UndoState after, Show show);

  void undo() override;
  void redo() override;

 private:
  UndoState before_;
  UndoState after_;
  Show show_;
  bool pushed_ = false;  // the push's redo: the change is already made
};

}  // namespace orbenza
