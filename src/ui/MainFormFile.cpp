// The File menu, the velocity reset and the commentary memo.

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "state/CommentFile.h"
#include "state/ConfigFile.h"
#include "state/SlotRange.h"
#include "state/StartFile.h"
#include "ui/Colours.h"
#include "ui/CommentText.h"
#include "ui/FittingLabel.h"
#include "ui/MainForm.h"
#include "ui/MainFormWork.h"
#include "ui/PendingPress.h"
#include "views/Pictures.h"

namespace orbenza {
namespace {

QString ToQt(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

void MainForm::LoadCommentIntoMemo() {
  // A commentary file that is refused (a FIFO, a device, too large) is shown
  // and leaves the memo as it was; the rest of the load goes on.
  std::optional<std::vector<std::string>> lines;
  Guard([&] { lines = LoadComment(state_.CurrentFileName); });
  if (!lines) return;
  const QString text = DecodeCommentLines(*lines);
  // Setting the same text again is no change of the memo.
  if (text != comment_->toPlainText()) comment_->setPlainText(text);
}

// The common last part of New and of ShowLoadedConfiguration. The counter goes back to 0 before
// anything is drawn or listed, and the label is set directly, so it shows 0 even while showTime_
// is off.
void MainForm::ShowFreshConfiguration() {
  state_.TimeCounter = 0;
  lTime_->SetText("0");
  DrawParticles(state_, surface_, TaonMode());
  ShowPicture();
  FillListing();
  ShowEditDT();
  PlotsAfterNewConfiguration();
}

void MainForm::New1Click() {
  if (!editDialogRunner_) return;
  Guard([&] {
    // The scope must open before the dialog runs, since it captures the state to go back to. When
    // the dialog is cancelled with the state unchanged, its destructor finds both states equal and
    // pushes nothing.
    UndoScope undo(*this, "New");
    if (!editDialogRunner_()) return;
    SetDisplayMode(DisplayView::Particles);
    ShowCurrentFileName();
    ShowFreshConfiguration();
  });
}

void MainForm::Open1Click() {
  Guard([&] {
    const auto chosen = prompts_.OpenFileName(this);
    if (!chosen) return;
    OpenSteps(*chosen);
  });
}

void MainForm::OpenFile(const QString& fileName) {
  Guard([&] { OpenSteps(fileName); });
}

void MainForm::OpenSteps(const QString& fileName) {
  SetDisplayMode(DisplayView::Particles);
  // Both names are kept before the first is overwritten, so that the catch block can put them
  // back.
  const std::string previousName = state_.CurrentFileName;
  const std::string previousEntry = state_.StartEntry;
  state_.CurrentFileName = fileName.toStdString();
  fName_->setText(fileName);
  try {
    ReadConfiguration(state_, state_.CurrentFileName);
    WriteStartFile(state_);
  } catch (...) {
    // The table keeps the previous configuration, so Save (and the next paint,
    // which takes the start file's name) must keep naming the file it came from,
    // never the one that failed.
    state_.CurrentFileName = previousName;
    state_.StartEntry = previousEntry;
    ShowCurrentFileName();
    // Passed on to the Guard of Open1Click or OpenFile. The steps below are skipped, so a failed
    // open keeps the undo history and adds no recent file.
    throw;
  }
  // Open cannot be undone. This also raises OpenCount, so an UndoScope that was already alive sees
  // a different count and pushes no command that would bring back the earlier configuration.
  ForgetUndoHistory();
  RememberRecent(state_.CurrentFileName);
  ShowLoadedConfiguration();
}

void MainForm::Save1Click() {
  Guard([&] {
    if (state_.DisplayMode) return;
    WriteConfiguration(state_, state_.CurrentFileName);
    work_->SavedFile = state_.CurrentFileName;
    UpdateWorkCommands();
    SaveRunSettingsBeside(state_.CurrentFileName);
  });
}

void MainForm::Saveas1Click() {
  Guard([&] {
    if (state_.DisplayMode) return;
    SaveUnderChosenName();
  });
}

void MainForm::SaveUnderChosenName() {
  const auto chosen = prompts_.SaveFileName(this, ToQt(state_.CurrentFileName));
  if (!chosen) return;
  state_.CurrentFileName = chosen->toStdString();
  fName_->setText(*chosen);
  WriteConfiguration(state_, state_.CurrentFileName);
  WriteStartFile(state_);
  SaveRunSettingsBeside(state_.CurrentFileName);
  RememberRecent(state_.CurrentFileName);
}

void MainForm::Null00Click() {
  Guard([&] {
    if (state_.DisplayMode || !state_.Stopped) return;
    UndoScope undo(*this, "Velocity Reset");
    auto& t = state_.Table;
    ForEachSlot(state_, [&t](int slot) {
      t.Ux[slot] = t.Uy[slot] = t.Uz[slot] = 0;
      t.NextUx[slot] = t.NextUy[slot] = t.NextUz[slot] = 0;
    });
    null00_->setText("Yes Null");
    SetNull00Colour(colour::kMaroon);
    FillListing();
    // Cancelling the file name only skips the writing: the velocities stay zero in memory. The
    // undo command is pushed after this call, when the scope ends.
    SaveUnderChosenName();
  });
}

void MainForm::CommentChange() { commentChanged_ = true; }

void MainForm::CommentExit() {
  if (!commentChanged_) return;
  // Cleared before the question, so leaving the memo again while the box is open does not ask
  // twice. After a No, the question returns only once CommentChange has run again.
  commentChanged_ = false;
  Guard([&] {
    if (!prompts_.AskYesNo(this, "The text was changed. Save now?")) return;
    SaveComment(state_.CurrentFileName, EncodeCommentLines(comment_->toPlainText()));
  });
  // The question (and any error after it) took the click that left the memo.
  DropPendingPress();
}

}  // namespace orbenza
