// The Run menu: one step while stopped, a run of N steps, and a stop after a
// chosen step of the running run.

#include <QCheckBox>
#include <QLabel>
#include <algorithm>
#include <limits>

#include "ui/FittingLabel.h"
#include "ui/MainFormWork.h"
#include "ui/RepaintPacer.h"
#include "views/Pictures.h"

namespace orbenza {

void MainForm::ShowStepResult() {
  if (showTime_) timePacer_->Request();
  SampleTrails();
  // The picture is seen only when painted (at most about 60 times a second),
  // recorded or exported: it is drawn then, of the step then done.
  runPictureStale_ = true;
  ShowPicture();
  RecordFrame();
  if (showList_->isChecked()) FillListing();
  PlotsAfterStep();
}

void MainForm::Step1Click() {
  // The step of a run, with the controls as they stand, while no run is going.
  if (state_.DisplayMode || !state_.Stopped || runDepth_ > 0) return;
  Guard([&] {
    UndoScope undo(*this, "Step");
    std::int32_t count = state_.TimeCounter;
    engine_.Step(state_, ReadStepSettings(), count);
    ShowStepResult();
    // No run paints it later: the picture now.
    CatchUpRunPicture();
    ShowPicture();
  });
}

void MainForm::RunSteps1Click() {
  if (state_.DisplayMode || !state_.Stopped || runDepth_ > 0) return;
  const std::optional<int> steps =
      prompts_.AskInteger(this, "Run Steps", "Number of steps:", work_->LastRunSteps, 1,
                          std::numeric_limits<std::int32_t>::max());
  if (!steps) return;
  work_->LastRunSteps = *steps;
  // Go's run, which StopRunWhenDue ends after the last of them.
  work_->StepsLeft = *steps;
  GoClick();
}

void MainForm::StopAtStep1Click() {
  if (state_.Stopped || runDepth_ == 0) return;
  const std::int64_t offered = std::min<std::int64_t>(
      static_cast<std::int64_t>(state_.TimeCounter) + 1000, std::numeric_limits<std::int32_t>::max());
  const std::optional<int> step =
      prompts_.AskInteger(this, "Stop at Step", "Stop after step:", static_cast<int>(offered), 0,
                          std::numeric_limits<std::int32_t>::max());
  // The question suspended the run; it may have ended meanwhile.
  if (!step || state_.Stopped) return;
  if (*step <= state_.TimeCounter) {
    Guard([&] { StopRun(); });
    return;
  }
  work_->StopAtStep = *step;
}

void MainForm::StopRunWhenDue() {
  Work& w = *work_;
  bool due = false;
  if (w.StepsLeft && --*w.StepsLeft <= 0) due = true;
  if (w.StopAtStep && state_.TimeCounter >= *w.StopAtStep) due = true;
  if (due && !state_.Stopped) StopRun();
}

}  // namespace orbenza
