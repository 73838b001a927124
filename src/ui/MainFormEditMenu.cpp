// The Edit menu: Undo and Redo of the changes a run, a step, the editing
// dialog, the velocity reset and the figure commands make, and Revert to Saved.
// Nothing here writes a file.

#include <QLabel>
#include <QLineEdit>
#include <QUndoStack>
#include <exception>

#include "state/ConfigFile.h"
#include "ui/FittingLabel.h"
#include "ui/MainFormWork.h"
#include "ui/UndoCommands.h"

namespace orbenza {

MainForm::UndoScope::UndoScope(MainForm& form, const char* text)
    : form_(form),
      text_(QString::fromUtf8(text)),
      before_(CaptureUndoState(form.state_)),
      openCount_(form.work_->OpenCount) {}

MainForm::UndoScope::~UndoScope() {
  try {
    if (form_.work_->OpenCount != openCount_) return;
    UndoState after = CaptureUndoState(form_.state_);
    if (SameUndoState(before_, after)) return;
    // Undoing a run or a step takes the plots back to an earlier step of their record.
    const bool steps = text_ == "Run" || text_ == "Step";
    form_.work_->Undo->push(new StateChangeCommand(
        text_, std::move(before_), std::move(after),
        [&form = form_, steps](const UndoState& saved) {
          form.ShowUndoState(saved);
          form.PlotsAfterUndo(steps);
        }));
    form_.UpdateWorkCommands();
  } catch (const std::exception&) {
    // Only memory can fail here; the change then stays without its undo.
  }
}

QUndoStack& MainForm::UndoStack() { return *work_->Undo; }

void MainForm::ShowUndoState(const UndoState& saved) {
  Guard([&] {
    RestoreUndoState(state_, saved);
    SetDisplayMode(state_.DisplayMode ? DisplayView::Structure : DisplayView::Particles);
    lTime_->SetText(QString::number(state_.TimeCounter));
    ShowEditDT();
    RedrawView();
    FillListing();
  });
}

void MainForm::ForgetUndoHistory() {
  ++work_->OpenCount;
  work_->Undo->clear();
  UpdateWorkCommands();
}

void MainForm::Undo1Click() {
  if (!state_.Stopped || runDepth_ > 0) return;
  work_->Undo->undo();
  UpdateWorkCommands();
}

void MainForm::Redo1Click() {
  if (!state_.Stopped || runDepth_ > 0) return;
  work_->Undo->redo();
  UpdateWorkCommands();
}

void MainForm::RevertToSaved1Click() {
  if (!state_.Stopped || runDepth_ > 0 || !work_->IsSavedFile(state_.CurrentFileName)) return;
  Guard([&] {
    UndoScope undo(*this, "Revert to Saved");
    // Open's steps for the current file, without the start file; a file that
    // cannot be read changes nothing.
    ReadConfiguration(state_, state_.CurrentFileName);
    SetDisplayMode(DisplayView::Particles);
    ShowCurrentFileName();
    ShowLoadedConfiguration();
  });
}

}  // namespace orbenza
