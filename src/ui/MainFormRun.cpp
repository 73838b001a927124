// Run controls: Go/Stop, the lamps, the dt box, the time label, and closing
// the window while a run is in progress.

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

#include "dynamics/RunLoop.h"
#include "ui/Colours.h"
#include "ui/DrawArea.h"
#include "ui/EditText.h"
#include "ui/LampShape.h"
#include "ui/FittingLabel.h"
#include "ui/MainForm.h"
#include "ui/MainFormWork.h"
#include "ui/PendingPress.h"
#include "views/Pictures.h"

namespace orbenza {
// The window's side of a run: the controls as they stand at each step, and
// the drawing, listing and event handling after it.
class MainForm::Host : public RunHost {
 public:
  explicit Host(MainForm& form) : form_(form) {}
  StepSettings CurrentSettings() override { return form_.ReadStepSettings(); }
  void AfterStep() override { form_.AfterStep(); }

 private:
  MainForm& form_;
};

StepSettings MainForm::ReadStepSettings() const {
  StepSettings settings;
  settings.Formula.Formula = exponential_->isChecked() ? FormulaKind::E
                             : polyExpon_->isChecked() ? FormulaKind::PE
                                                       : FormulaKind::PES;
  settings.Formula.TaonMode = TaonMode();
  settings.Formula.Omit16 = omit16Box_->isChecked();
  settings.Formula.Omit2 = omit2Box_->isChecked();
  settings.Formula.Omit35 = omit35Box_->isChecked();
  settings.Cool = cool_->isChecked();
  settings.Scheme = ChosenIntegrator();
  return settings;
}

void MainForm::AfterStep() {
  ShowStepResult();
  StopRunWhenDue();
  if (afterStepObserver_) afterStepObserver_();
  QCoreApplication::processEvents();
}

void MainForm::CatchUpRunPicture() {
  if (!runPictureStale_) return;
  runPictureStale_ = false;
  DrawParticles(state_, surface_, TaonMode());
}

const QImage& MainForm::Picture() {
  CatchUpRunPicture();
  return surface_.Image();
}

void MainForm::SetGoKind(bool ok) {
  goOkKind_ = ok;
  go_->setIcon(
      style()->standardIcon(ok ? QStyle::SP_DialogOkButton : QStyle::SP_DialogCancelButton));
  go_->setDefault(ok);
  go_->setText(ok ? "Go" : "Stop");
}

void MainForm::SetNull00Colour(QColor colour) {
  QPalette palette = null00_->palette();
  palette.setColor(QPalette::ButtonText, colour);
  null00_->setPalette(palette);
}

void MainForm::GoClick() {
  Guard([&] {
    if (state_.Stopped)
      StartRun();
    else
      StopRun();
  });
  // A request to end the program made during the run takes effect once no run
  // is in progress any more: stopped, or abandoned by a fault.
  if (closeRequested_ && runDepth_ == 0) close();
}

void MainForm::SetRunLook(bool running) {
  SetGoKind(!running);
  shapeRed_->SetBrush(running ? colour::kRed : colour::kMaroon);
  shapeLime_->SetBrush(running ? colour::kGreen : colour::kLime);
  state_.Stopped = !running;
  images_->setEnabled(!running);
  davez1_->setEnabled(!running);
  spiral1_->setEnabled(!running);
  null00_->setEnabled(!running);
  UpdateWorkCommands();
}

void MainForm::StartRun() {
  UndoScope undo(*this, "Run");
  SetRunLook(true);
  null00_->setText("0");
  SetNull00Colour(colour::kMaroon);

  Host host(*this);
  ++runDepth_;
  SetRepaintPaced(true);
  drawArea_->SetBeforePaint([this] { CatchUpRunPicture(); });
  try {
    RunLoop(state_, engine_, host, state_.TimeCounter);
  } catch (...) {
    // The run is abandoned with its running look; the next click only stops.
    EndRunPictures();
    throw;
  }
  EndRunPictures();
}

void MainForm::EndRunPictures() {
  --runDepth_;
  if (runDepth_ == 0) PlotsAfterRun();
  CatchUpRunPicture();
  if (runDepth_ == 0) drawArea_->SetBeforePaint({});
  SetRepaintPaced(runDepth_ > 0);
  if (runDepth_ == 0) StopRecording();
}

void MainForm::StopRun() { SetRunLook(false); }

void MainForm::EditDTExit() {
  // The error box took the click that left the box.
  if (!Guard([&] { state_.Dt = edit_text::TextNumber(editDT_->text()); })) DropPendingPress();
}

void MainForm::LTimeDblClick() { showTime_ = !showTime_; }

void MainForm::Exit1Click() {
  Guard([&] { close(); });
}

void MainForm::closeEvent(QCloseEvent* event) {
  // During a run the window stays; it closes when the run has ended.
  if (runDepth_ > 0) {
    closeRequested_ = true;
    event->ignore();
    return;
  }
  event->accept();
}

}  // namespace orbenza
