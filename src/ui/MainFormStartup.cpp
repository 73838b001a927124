// Start-up of the main window: view defaults, the start file and the first
// configuration or figure, then the listing and the working defaults.

#include <QLineEdit>
#include <QPushButton>

#include "state/ConfigFile.h"
#include "state/StartFile.h"
#include "structures/Figures.h"
#include "ui/MainForm.h"
#include "views/Projection.h"

namespace orbenza {

void MainForm::FormCreate(const std::string& startFilePath) {
  // A failed file operation ends the start-up where it happened; the window
  // then shows what was set so far.
  Guard([&] {
    UpdateCentre();
    state_.View.Scale = kDefaultScale;
    state_.View.Spin = AngleSet{};
    state_.DisplayMode = true;
    state_.SlotCount = kSlotCount;
    BuildRotationMatrix(state_.View, state_.View.Spin);

    state_.StartFilePath = startFilePath;
    RecallKeepRunSettings();
    if (!ReadStartFile(state_)) {
      CreateStartFile(state_);
      GenerateFigure(state_);
      state_.CurrentFileName = "ThetraSpiral";
    } else if (state_.StartEntry.empty()) {
      GenerateFigure(state_);
      state_.CurrentFileName = "ThetraSpiral";
    } else {
      state_.DisplayMode = false;
      go_->setEnabled(true);
      state_.CurrentFileName = state_.StartEntry;
      ShowCurrentFileName();
      if (!ReadConfigurationIfPresent(state_, state_.CurrentFileName)) {
        GenerateFigure(state_);
        fName_->setText("The easy square");
      } else {
        LoadSnapshot(state_);
        LoadCommentIntoMemo();
        if (KeepsRunSettings()) ApplyRunSettingsFileOf(state_.CurrentFileName);
        RememberRecent(state_.CurrentFileName);
      }
    }

    state_.View.ShiftStep = kDefaultShiftStep;
    state_.View.ZoomStep = kDefaultZoomStep;
    state_.View.AngleStep = kDefaultAngleStep;
    FillListing();
    ShowEditDT();
    state_.Stopped = true;
    state_.Dt = kDefaultDt;
    state_.AnnDistance = kDefaultAnnDistance;
  });
}

}  // namespace orbenza
