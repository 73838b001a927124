#pragma once
// What the Run and Edit menus, Open Recent, the listing window and the framing
// commands keep in the main window, and the record of one undoable change.

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "state/UndoState.h"
#include "ui/MainForm.h"

class QMenu;

// Actions with this property set to true leave their keys to a focused text
// control that is being edited (Undo and Redo in the commentary memo or a text
// box with typing of its own, see ui/TypingUndo.h).
inline constexpr const char* kYieldsToTextControls = "yieldsToTextControls";

namespace orbenza {

struct MainForm::Work {
  QUndoStack* Undo = nullptr;
  ListingWindow* Listing = nullptr;
  // Counts Open commands: a change that spans one is not undoable.
  int OpenCount = 0;

  // Run Steps: steps still to do in the run it started; Stop at Step: the step
  // after which the run stops. Both end with the run.
  std::optional<std::int64_t> StepsLeft;
  std::optional<std::int64_t> StopAtStep;
  int LastRunSteps = 100;  // offered by the next Run Steps

  // The configuration file last read or written under the name it has now;
  // empty while none was. Revert to Saved reads it again while it is still
  // the current file.
  std::string SavedFile;
  bool IsSavedFile(const std::string& currentFileName) const {
    return !SavedFile.empty() && SavedFile == currentFileName;
  }

  QMenu* OpenRecent = nullptr;
  QAction* Step = nullptr;
  QAction* RunSteps = nullptr;
  QAction* StopAt = nullptr;
  QAction* UndoAction = nullptr;
  QAction* RedoAction = nullptr;
  QAction* Revert = nullptr;
  QAction* FitAll = nullptr;
  // Run > Keep Run Settings with Files: off by default, remembered in orbenza.conf.
  QAction* KeepRunSettings = nullptr;
  // Run > Integrator: one checked entry per scheme, in Integrator order.
  QAction* Integrators[3] = {};
};

// Takes the state when made; when it ends, the change since then (if any)
// becomes one command of the undo stack named `text`, unless a configuration
// was opened in between. Work done before an error ended the command counts.
class MainForm::UndoScope {
 public:
  UndoScope(MainForm& form, const char* text);
  ~UndoScope();
  UndoScope(const UndoScope&) = delete;
  UndoScope& operator=(const UndoScope&) = delete;

 private:
  MainForm& form_;
  QString text_;
  UndoState before_;
  int openCount_;
};

}  // namespace orbenza
