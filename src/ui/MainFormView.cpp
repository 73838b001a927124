// The view controls of the main window: each handler hands its control's
// event to the view command named for what it does.

#include <QPoint>

#include "ui/MainForm.h"
#include "views/Navigation.h"

namespace orbenza {
namespace {

// Only the right button gives Right; every other button, extra ones included, gives LeftOrMiddle.
// The press and the release handler both use this mapping, so one button yields the same value at
// both ends of a drag.
DragButton DragButtonOf(Qt::MouseButton button) {
  return button == Qt::RightButton ? DragButton::Right : DragButton::LeftOrMiddle;
}

}  // namespace

// Runs the command on the current state and surface, then redraws. Both steps sit inside one
// Guard, so a command that throws skips ShowPicture. The arguments are copied before Guard starts:
// a handler's AngleStep is the one in force at the click.
template <class Command, class... Args>
void MainForm::ViewCommand(Command command, Args... args) {
  Guard([&] {
    command(state_, surface_, TaonMode(), args...);
    ShowPicture();
  });
}

// The plain Teta and Psi handlers turn by minus the step and their "1" partners by plus; the Phi
// pair has the signs the other way round. With a step of 5, VazTetaClick passes -5 and VazPhiClick
// passes 5.
void MainForm::VazTetaClick() { ViewCommand(RotateAboutAxis, ViewAxis::Teta, -state_.View.AngleStep); }
void MainForm::VazTeta1Click() { ViewCommand(RotateAboutAxis, ViewAxis::Teta, state_.View.AngleStep); }
void MainForm::VazPsiClick() { ViewCommand(RotateAboutAxis, ViewAxis::Psi, -state_.View.AngleStep); }
void MainForm::VazPsi1Click() { ViewCommand(RotateAboutAxis, ViewAxis::Psi, state_.View.AngleStep); }
void MainForm::VazPhiClick() { ViewCommand(RotateAboutAxis, ViewAxis::Phi, state_.View.AngleStep); }
void MainForm::VazPhi1Click() { ViewCommand(RotateAboutAxis, ViewAxis::Phi, -state_.View.AngleStep); }
void MainForm::VazStopClick() { ViewCommand(StopSpin); }
void MainForm::VazForvardClick() { ViewCommand(ZoomIn); }
void MainForm::VazBackClick() { ViewCommand(ZoomOut); }

// A press does not redraw; the release goes through ViewCommand and does.
void MainForm::DrawAreaMouseDown(Qt::MouseButton button, QPoint at) {
  Guard([&] { BeginDrag(state_, DragButtonOf(button), at.x(), at.y()); });
}
void MainForm::DrawAreaMouseUp(Qt::MouseButton button, QPoint at) {
  ViewCommand(EndDrag, DragButtonOf(button), at.x(), at.y());
}

// Only changes the step sizes, so nothing is redrawn; the next rotation click reads the new
// AngleStep.
void MainForm::TrackBarChange(int position) { Guard([&] { SetStepSizes(state_.View, position); }); }
void MainForm::ShowSpin1Click(bool ticked) { Guard([&] { SetSpinKept(state_.View, ticked); }); }
void MainForm::ShowNumbers1Click(bool ticked) { ViewCommand(SetShowNumbers, ticked); }
void MainForm::MoveToCenter1Click() { ViewCommand(CentreView); }
void MainForm::Left1Click() { ViewCommand(Pan, PanDirection::Left); }
void MainForm::Right1Click() { ViewCommand(Pan, PanDirection::Right); }
void MainForm::Up1Click() { ViewCommand(Pan, PanDirection::Up); }
void MainForm::Down1Click() { ViewCommand(Pan, PanDirection::Down); }

}  // namespace orbenza
