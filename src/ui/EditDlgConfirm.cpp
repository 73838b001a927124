// Leaving the editing dialog with OK, and Save As.

#include <QCheckBox>
#include <QLineEdit>

#include "state/ConfigFile.h"
#include "state/SlotRange.h"
#include "state/StartFile.h"
#include "ui/EditDlg.h"
#include "ui/EditText.h"
#include "ui/Prompts.h"

namespace orbenza {

using edit_text::FileNameText;
using edit_text::TextNumber;

// The chosen name becomes the suggestion for the next prompt; a cancelled prompt returns nullopt
// and keeps the earlier one.
std::optional<QString> TEditDlg::AskSaveName() {
  std::optional<QString> name = prompts_.SaveFileName(this, lastSaveName_);
  // The file dialog covered this one.
  ScheduleRefresh();
  if (name) lastSaveName_ = *name;
  return name;
}

// The values are stored one after the other, and TextNumber throws ConversionError on a text it
// can't read, which ends the caller's handler before anything is written to a file.
void TEditDlg::TakeOverGlobals() {
  state_.Dt = TextNumber(editDT_->text());
  state_.AnnDistance = TextNumber(editAnn_->text());
  state_.AnnEnabled = yesAnn_->isChecked() ? 1 : 0;
}

void TEditDlg::AlignCopies() {
  ParticleTable& t = state_.Table;
  ForEachPresentSlot(state_, [&t](int slot) { t.AlignCopies(slot); });
}

void TEditDlg::OKBtnClick() {
  Guarded([&] {
    const std::optional<QString> name = AskSaveName();
    if (!name) return;
    TakeOverGlobals();
    const std::string file = FileNameText(*name);
    WriteConfiguration(state_, file);
    // Set only after WriteConfiguration has returned, so an error thrown while writing keeps the
    // earlier current name and start file.
    state_.CurrentFileName = file;
    WriteStartFile(state_);
    AlignCopies();
    emit ConfigurationSaved(QString::fromStdString(file));
  });
  // OK closes the dialog whatever happened above.
  accept();
}

// Unlike OK, this leaves CurrentFileName and the start file alone and keeps the dialog open.
void TEditDlg::SaveasClick() {
  Guarded([&] {
    const std::optional<QString> name = AskSaveName();
    if (!name) return;
    editFileName_->setText(*name);
    TakeOverGlobals();
    WriteConfiguration(state_, FileNameText(*name));
  });
}

}  // namespace orbenza
