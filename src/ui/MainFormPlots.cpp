// The plot windows: View > "Interaction Law…" (Ctrl+L) and View > "Diagnostics…"
// (Ctrl+D), and what keeps them current: the formula and mode controls, the
// editing dialog, every step of a run, undo and redo, and a new configuration.

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QRadioButton>

#include "analysis/DiagnosedCopy.h"
#include "ui/DiagnosticsWindow.h"
#include "ui/LawWindow.h"
#include "ui/MainForm.h"

namespace orbenza {

void MainForm::BuildPlotMenus(QMenu* view) {
  view->addSeparator();
  QAction* law = view->addAction("Interaction Law…");
  law->setObjectName("InteractionLaw1");
  law->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  QAction* diagnostics = view->addAction("Diagnostics…");
  diagnostics->setObjectName("Diagnostics1");
  diagnostics->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  connect(law, &QAction::triggered, this, [this] { InteractionLaw1Click(); });
  connect(diagnostics, &QAction::triggered, this, [this] { Diagnostics1Click(); });

  for (QAbstractButton* control : std::initializer_list<QAbstractButton*>{
           exponential_, polyExpon_, polyExpSum_, gravoscope_, taoscope_, omit16Box_, omit2Box_,
           omit35Box_, cool_})
    connect(control, &QAbstractButton::toggled, this, [this] { PlotsAfterLawChange(); });
  // The figure commands show another configuration (connected after their own handlers).
  for (QAction* figure : {davez1_, spiral1_})
    connect(figure, &QAction::triggered, this, [this] { PlotsAfterNewConfiguration(); });
}

void MainForm::InteractionLaw1Click() {
  Guard([&] {
    if (!lawWindow_)
      lawWindow_ = new LawWindow(
          state_, [this] { return ReadStepSettings().Formula; }, prompts_, this);
    lawWindow_->show();
    lawWindow_->raise();
    lawWindow_->activateWindow();
    lawWindow_->Redraw();
  });
}

void MainForm::Diagnostics1Click() {
  Guard([&] {
    if (!diagnosticsWindow_)
      diagnosticsWindow_ =
          new DiagnosticsWindow(state_, [this] { return ReadStepSettings(); }, prompts_,
                                analysis::DiagnosticsWorkers(engine_.Threads()), this);
    diagnosticsWindow_->show();
    diagnosticsWindow_->raise();
    diagnosticsWindow_->activateWindow();
  });
}

void MainForm::PlotsAfterStep() {
  if (diagnosticsWindow_ && diagnosticsWindow_->isVisible()) {
    // During a run the next step gives this one's quantities.
    diagnosticsWindow_->RecordStep(runDepth_ > 0 ? &engine_ : nullptr);
    return;
  }
  // Nobody reads the steps' own quantities.
  if (engine_.PotentialOn()) engine_.SetPotentialOn(false);
}

void MainForm::PlotsAfterRun() {
  if (diagnosticsWindow_) Guard([&] { diagnosticsWindow_->RunEnded(); });
}

void MainForm::PlotsAfterNewConfiguration() {
  // Also when closed: what it recorded belongs to the configuration before.
  if (diagnosticsWindow_) Guard([&] { diagnosticsWindow_->Reset(); });
  PlotsAfterLawChange();
}

void MainForm::EditDialogChangedTable() { PlotsAfterLawChange(); }

void MainForm::PlotsAfterUndo(bool steps) {
  if (diagnosticsWindow_) {
    Guard([&] {
      if (steps)
        diagnosticsWindow_->StepsUndone();
      else
        diagnosticsWindow_->Reset();
    });
  }
  PlotsAfterLawChange();
}

void MainForm::PlotsAfterLawChange() {
  Guard([&] {
    if (lawWindow_ && lawWindow_->isVisible()) lawWindow_->Redraw();
    if (diagnosticsWindow_ && diagnosticsWindow_->isVisible()) diagnosticsWindow_->RefreshPlots();
  });
}

}  // namespace orbenza
