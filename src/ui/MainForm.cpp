// The main window's paint, resize and timer handling, the structure commands and help.

#include "ui/MainForm.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <exception>

#include "state/ConfigFile.h"
#include "state/StartFile.h"
#include "structures/Figures.h"
#include "ui/AboutBox.h"
#include "ui/DrawArea.h"
#include "ui/EditText.h"
#include "ui/FittingLabel.h"
#include "ui/HelpWindow.h"
#include "ui/ListingTable.h"
#include "ui/MainFormWork.h"
#include "ui/RepaintPacer.h"
#include "ui/TypingUndo.h"
#include "views/GridText.h"
#include "views/Pictures.h"
#include "views/Projection.h"

namespace orbenza {

void MainForm::SetEditDialogRunner(std::function<bool()> runModalAndReturnTrueOnOk) {
  // The dialog edits the live table: the law window follows it once it closes.
  if (!runModalAndReturnTrueOnOk) {
    editDialogRunner_ = nullptr;
    return;
  }
  editDialogRunner_ = [this, run = std::move(runModalAndReturnTrueOnOk)] {
    const bool ok = run();
    PlotsAfterLawChange();
    return ok;
  };
}

void MainForm::SetAboutBox(QDialog* aboutBox) { aboutBox_ = aboutBox; }

void MainForm::SetAfterStepObserver(std::function<void()> observer) {
  afterStepObserver_ = std::move(observer);
}

bool MainForm::TaonMode() const { return taoscope_->isChecked(); }

void MainForm::SetDisplayMode(DisplayView view) {
  const bool structure = view == DisplayView::Structure;
  state_.DisplayMode = structure;
  state_.Trails.Clear();  // New, Open and the figures start without trails
  go_->setEnabled(!structure);
  null00_->setEnabled(!structure);
  UpdateWorkCommands();
}

void MainForm::ShowCurrentFileName() {
  fName_->setText(QString::fromStdString(state_.CurrentFileName));
  // Revert to Saved reads the current file only when it was read or written.
  UpdateWorkCommands();
}

void MainForm::ShowPicture() { drawArea_->ShowPicture(); }

void MainForm::SetRepaintPaced(bool paced) {
  drawArea_->SetRepaintPaced(paced);
  davezTable_->SetRepaintPaced(paced);
  timePacer_->SetPaced(paced);
  PaceListingWindow(paced);
}

void MainForm::RedrawView() {
  Redraw(state_, surface_, TaonMode());
  ShowPicture();
}

void MainForm::UpdateCentre() {
  const int outerWidth = frameGeometry().width();
  const int panTop = pan_->y();
  if (surface_.Width() != outerWidth || surface_.Height() != panTop)
    surface_.Resize(outerWidth, panTop);
  SetCentre(state_.View, outerWidth, panTop);
}

void MainForm::FillListing() {
  davezTable_->Refill(
      [this](GridSnapshot& grid) { FillListingSnapshot(state_, listingValues_, grid); },
      edit_text::LocaleSeparator());
  RefillListingWindow();
}

void MainForm::ShowEditDT() { editDT_->setText(edit_text::NumberText(state_.Dt)); }

void MainForm::FormPaint() {
  Guard([&] {
    UpdateCentre();
    if (state_.DisplayMode) {
      DrawStructure(state_, surface_);
    } else {
      // The file name box keeps showing the name that Save writes to.
      if (state_.CurrentFileName != state_.StartEntry) {
        state_.CurrentFileName = state_.StartEntry;
        ShowCurrentFileName();
      }
      DrawParticles(state_, surface_, TaonMode());
      FillListing();
    }
    ShowPicture();
    // The window's paint shows the last drawing and refill at once, also during a run.
    drawArea_->FlushRepaint();
    davezTable_->FlushRepaint();
  });
}

bool MainForm::event(QEvent* event) {
  // Only the window system's requests count as the window's paint: the window
  // shown, re-exposed, or active again after a dialog or message box over it.
  // The program's own picture updates only repaint the drawing area from the image.
  switch (event->type()) {
    case QEvent::Show:
      if (!exposeWatched_ && windowHandle()) {
        windowHandle()->installEventFilter(this);
        exposeWatched_ = true;
      }
      FormPaint();
      break;
    case QEvent::WindowActivate:
      FormPaint();
      break;
    default:
      break;
  }
  return QMainWindow::event(event);
}

bool MainForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle()) {
    if (event->type() == QEvent::Expose && windowHandle()->isExposed()) FormPaint();
    return false;
  }
  // The undo keys in a box being edited take back its typing; elsewhere they
  // are the window's Undo and Redo, like every other shortcut below.
  if (const auto step = UndoKeyOf(*event, *work_->UndoAction, *work_->RedoAction);
      step && IsBeingEdited(*watched)) {
    if (event->type() == QEvent::KeyPress) StepTyping(*watched, *step);
    event->accept();
    return true;
  }
  if (event->type() == QEvent::ShortcutOverride &&
      IsWindowShortcut(*static_cast<QKeyEvent*>(event), *watched)) {
    // The window's shortcuts win over the text controls' own keys (Ctrl+arrows).
    event->ignore();
    return true;
  }
  const bool focusOut = event->type() == QEvent::FocusOut;
  // Leaving a control means moving the focus to another control of the window,
  // not switching windows, opening a menu or the menu bar taking the keys.
  const Qt::FocusReason reason =
      focusOut ? static_cast<QFocusEvent*>(event)->reason() : Qt::OtherFocusReason;
  const bool leftControl = focusOut && reason != Qt::ActiveWindowFocusReason &&
                           reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason;
  if (watched == editDT_) {
    if (event->type() == QEvent::KeyPress) {
      const QString text = static_cast<QKeyEvent*>(event)->text();
      if (text.size() == 1 && text[0].isPrint() && !EditDTKeyPress(text[0])) return true;
    } else if (leftControl) {
      EditDTExit();
    }
  } else if (watched == comment_) {
    if (leftControl) CommentExit();
  } else if (watched == lTime_) {
    if (event->type() == QEvent::MouseButtonDblClick) LTimeDblClick();
  }
  return QMainWindow::eventFilter(watched, event);
}

bool MainForm::IsWindowShortcut(const QKeyEvent& key, const QObject& control) const {
  const QKeySequence pressed(key.keyCombination());
  const bool edited = IsBeingEdited(control);
  const auto actions = findChildren<QAction*>();
  return std::any_of(actions.begin(), actions.end(), [&](const QAction* action) {
    return action->isEnabled() && action->shortcuts().contains(pressed) &&
           !(edited && action->property(kYieldsToTextControls).toBool());
  });
}

void MainForm::keyPressEvent(QKeyEvent* event) {
  // Go is the default button while stopped (Enter) and the cancel button while running
  // (Escape); like every focused button it is also pressed by Enter when it has the focus.
  const int key = event->key();
  if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && (goOkKind_ || go_->hasFocus())) {
      if (go_->isEnabled()) go_->click();
      return;
    }
    if (!goOkKind_ && key == Qt::Key_Escape) {
      if (go_->isEnabled()) go_->click();
      return;
    }
  }
  QMainWindow::keyPressEvent(event);
}

void MainForm::TimerTimer() {
  Guard([&] {
    if (!state_.View.SpinOn) return;
    RedrawView();
  });
}

void MainForm::DavezTableDblClick() {
  Guard([&] {
    listingValues_ = OtherGridValues(listingValues_);
    FillListing();
  });
}

void MainForm::FigureCommand(const QAction& command, const char* undoText, DisplayView view,
                             const std::function<void()>& build) {
  if (!command.isEnabled()) return;
  Guard([&] {
    UndoScope undo(*this, undoText);
    SetDisplayMode(view);
    build();
  });
}

void MainForm::Spiral1Click() {
  FigureCommand(*spiral1_, "Spiral", DisplayView::Structure, [&] {
    GenerateFigure(state_);
    DrawStructure(state_, surface_);
    ShowPicture();
  });
}

void MainForm::Davez1Click() {
  FigureCommand(*davez1_, "Taons", DisplayView::Particles, [&] {
    if (!ReadStartFile(state_)) {
      prompts_.ShowInformation(this, "The start File not found.");
      return;
    }
    if (state_.StartEntry.empty()) {
      GenerateFigure(state_);
      state_.CurrentFileName = "This is a stabil structur of taons";
      FillListing();
      ShowCurrentFileName();
      DrawParticles(state_, surface_, TaonMode());
      ShowPicture();
      return;
    }
    state_.CurrentFileName = state_.StartEntry;
    ShowCurrentFileName();
    if (!ReadConfigurationIfPresent(state_, state_.CurrentFileName)) {
      GenerateFigure(state_);
      return;
    }
    LoadSnapshot(state_);
    work_->SavedFile = state_.CurrentFileName;
    UpdateWorkCommands();
    DrawParticles(state_, surface_, TaonMode());
    ShowPicture();
    FillListing();
  });
}

void MainForm::EnglishHelp1Click() {
  Guard([&] {
    if (!helpWindow_) helpWindow_ = new HelpWindow(this);
    helpWindow_->show();
    helpWindow_->raise();
  });
}

void MainForm::ShowHelpFile(const QString& name) {
  // A bare name, looked for in the working folder.
  const QString path = QDir::current().absoluteFilePath(name);
  if (QFileInfo(path).isFile() && prompts_.OpenHelpFile(path)) return;
  prompts_.ShowError(this, QStringLiteral("The help file \"%1\" could not be opened.").arg(path));
}

void MainForm::RussianHelp1Click() {
  Guard([&] { ShowHelpFile("HlpOrbRu.hlp"); });
}

void MainForm::PolandHelp1Click() {
  Guard([&] { ShowHelpFile("HlpOrbPl.hlp"); });
}

void MainForm::About1Click() {
  Guard([&] {
    if (!aboutBox_) aboutBox_ = new TAboutBox(QString::fromStdString(state_.StartFilePath), this);
    // In the middle of the screen, wherever the main window is.
    if (const QScreen* place = screen()) {
      QRect frame = aboutBox_->frameGeometry();
      frame.moveCenter(place->availableGeometry().center());
      aboutBox_->move(frame.topLeft());
    }
    aboutBox_->exec();
  });
}

}  // namespace orbenza
