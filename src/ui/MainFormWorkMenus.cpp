// The menus of the Run and Edit commands, Open Recent and the new View entries,
// placed among the window's own menus, and their enabled states.

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <stdexcept>
#include <QUndoStack>

#include "ui/MainFormWork.h"
#include "ui/MenuAction.h"
#include "ui/IniFile.h"
#include "ui/RecentFiles.h"

namespace orbenza {
namespace {

// In the window's orbenza.conf: whether Save and Open keep the run settings.
constexpr const char* kKeepRunSettingsKey = "Run/KeepRunSettings";

// A checkable action passes its new tick state with triggered, which the handlers take as their
// bool. The tick starts off.
QAction* AddTick(QMenu* menu, const char* name, const QString& caption) {
  QAction* action = MenuAction(menu, name, caption);
  action->setCheckable(true);
  return action;
}

// "&1 /home/u/ring.orbz": the number as the mnemonic, any "&" of the name shown as it is.
QString RecentCaption(int number, const QString& fileName) {
  // Qt menus read a single "&" as the mnemonic mark, so "a&b.orbz" has to become "a&&b.orbz" to
  // show one.
  QString name = fileName;
  name.replace('&', "&&");
  // Entries 1 to 9 use their digit as mnemonic, as in "&3 name". The other branch writes a fixed
  // "10" with 0 as the mnemonic, so it suits entry 10 only. The name is filled in last, so a "%1"
  // inside a file name stays as it is.
  return number < 10 ? QString("&%1 %2").arg(number).arg(name) : QString("1&0 %1").arg(name);
}

}  // namespace

void MainForm::BuildWorkMenus() {
  work_ = std::make_unique<Work>();
  Work& w = *work_;
  QMenuBar* bar = menuBar();
  auto* fileMenu = bar->findChild<QMenu*>("File1");
  auto* viewMenu = bar->findChild<QMenu*>("View1");
  auto* helpMenu = bar->findChild<QMenu*>("Help1");

  // File > Open Recent, below Open.
  w.OpenRecent = new QMenu("Open Recent", fileMenu);
  w.OpenRecent->setObjectName("OpenRecent1");
  fileMenu->insertMenu(fileMenu->findChild<QAction*>("Save1"), w.OpenRecent);
  // Files may have come or gone since the menu was last filled.
  connect(w.OpenRecent, &QMenu::aboutToShow, this, [this] { ShowRecentFiles(); });

  // Edit, between File and View.
  auto* edit = new QMenu("Edit", bar);
  edit->setObjectName("Edit1");
  bar->insertMenu(viewMenu->menuAction(), edit);
  w.Undo = new QUndoStack(this);
  w.Undo->setUndoLimit(100);
  w.UndoAction = MenuAction(edit, "Undo1", "Undo", QKeySequence(Qt::CTRL | Qt::Key_Z));
  w.RedoAction = MenuAction(edit, "Redo1", "Redo");
  w.RedoAction->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  for (QAction* action : {w.UndoAction, w.RedoAction}) action->setProperty(kYieldsToTextControls, true);
  // What the commands allow may have changed since the menu was last shown.
  connect(edit, &QMenu::aboutToShow, this, [this] { UpdateWorkCommands(); });
  edit->addSeparator();
  w.Revert = MenuAction(edit, "RevertToSaved1", "Revert to Saved");
  connect(w.UndoAction, &QAction::triggered, this, [this] { Undo1Click(); });
  connect(w.RedoAction, &QAction::triggered, this, [this] { Redo1Click(); });
  connect(w.Revert, &QAction::triggered, this, [this] { RevertToSaved1Click(); });

  // View: the listing window and the framing commands, after Move to center.
  viewMenu->addSeparator();
  QAction* listing = MenuAction(viewMenu, "ListingWindow1", "Listing Window");
  w.FitAll = MenuAction(viewMenu, "FitAll1", "Fit All", QKeySequence(Qt::CTRL | Qt::Key_F8));
  QAction* follow = AddTick(viewMenu, "FollowCentre1", "Follow Centre of Mass");
  QAction* large = AddTick(viewMenu, "LargeParticles1", "Large Particles");
  connect(listing, &QAction::triggered, this, [this] { ListingWindow1Click(); });
  connect(w.FitAll, &QAction::triggered, this, [this] { FitAll1Click(); });
  connect(follow, &QAction::triggered, this, [this](bool on) { FollowCentre1Click(on); });
  connect(large, &QAction::triggered, this, [this](bool on) { LargeParticles1Click(on); });

  // Run, before Help.
  auto* run = new QMenu("Run", bar);
  run->setObjectName("Run1");
  bar->insertMenu(helpMenu->menuAction(), run);
  w.Step = MenuAction(run, "Step1", "Step", QKeySequence(Qt::Key_F9));
  w.RunSteps = MenuAction(run, "RunSteps1", QString::fromUtf8("Run Steps\u2026"),
                          QKeySequence(Qt::CTRL | Qt::Key_F9));
  w.StopAt = MenuAction(run, "StopAtStep1", QString::fromUtf8("Stop at Step\u2026"),
                        QKeySequence(Qt::SHIFT | Qt::Key_F9));
  connect(w.Step, &QAction::triggered, this, [this] { Step1Click(); });
  connect(w.RunSteps, &QAction::triggered, this, [this] { RunSteps1Click(); });
  connect(w.StopAt, &QAction::triggered, this, [this] { StopAtStep1Click(); });
  run->addSeparator();
  // The integration scheme; the step of the window's formula controls is the default.
  auto* integrator = new QMenu("Integrator", run);
  integrator->setObjectName("Integrator1");
  run->addMenu(integrator);
  auto* schemes = new QActionGroup(integrator);
  const struct {
    const char* Name;
    const char* Caption;
  } entries[] = {{"IntegratorEuler1", "Euler (first order)"},
                 {"IntegratorLeapfrog1", "Leapfrog (second order)"},
                 {"IntegratorYoshida41", "Yoshida 4 (fourth order)"}};
  for (int k = 0; k < 3; ++k) {
    w.Integrators[k] = AddTick(integrator, entries[k].Name, entries[k].Caption);
    schemes->addAction(w.Integrators[k]);
  }
  w.Integrators[0]->setChecked(true);
  w.KeepRunSettings = AddTick(run, "KeepRunSettings1", "Keep Run Settings with Files");
  connect(w.KeepRunSettings, &QAction::triggered, this,
          [this](bool on) { KeepRunSettings1Click(on); });
}

void MainForm::KeepRunSettings1Click(bool on) {
  Guard([&] {
    const QString path = RecentFilesPath(QString::fromStdString(state_.StartFilePath));
    // A list file that is a FIFO, a device or too large is not touched.
    const QString problem = RecentFiles(path).Problem();
    if (!problem.isEmpty()) throw std::runtime_error(problem.toStdString());
    SetIniValue(path, kKeepRunSettingsKey, on);
  });
}

void MainForm::RecallKeepRunSettings() {
  const QString path = RecentFilesPath(QString::fromStdString(state_.StartFilePath));
  // Unread when refused (Open Recent shows why): the setting stays off.
  if (!RecentFiles(path).Problem().isEmpty()) {
    work_->KeepRunSettings->setChecked(false);
    return;
  }
  const QSettings settings(path, QSettings::IniFormat);
  work_->KeepRunSettings->setChecked(settings.value(kKeepRunSettingsKey, false).toBool());
}

Integrator MainForm::ChosenIntegrator() const {
  if (!work_) return Integrator::Euler;
  for (int k = 0; k < 3; ++k)
    if (work_->Integrators[k]->isChecked()) return static_cast<Integrator>(k);
  return Integrator::Euler;
}

void MainForm::ChooseIntegrator(Integrator scheme) {
  if (work_) work_->Integrators[static_cast<int>(scheme)]->setChecked(true);
}

bool MainForm::KeepsRunSettings() const { return work_ && work_->KeepRunSettings->isChecked(); }

void MainForm::UpdateWorkCommands() {
  if (!work_) return;
  Work& w = *work_;
  const bool stopped = state_.Stopped && runDepth_ == 0;
  // The targets of Run Steps and Stop at Step end with their run.
  if (state_.Stopped) {
    w.StepsLeft.reset();
    w.StopAtStep.reset();
  }
  w.Step->setEnabled(state_.Stopped && !state_.DisplayMode);
  w.RunSteps->setEnabled(state_.Stopped && !state_.DisplayMode);
  w.StopAt->setEnabled(!state_.Stopped);
  w.UndoAction->setEnabled(stopped && w.Undo->canUndo());
  w.RedoAction->setEnabled(stopped && w.Undo->canRedo());
  w.UndoAction->setToolTip(w.Undo->undoText().isEmpty() ? QString("Undo")
                                                        : "Undo " + w.Undo->undoText());
  w.RedoAction->setToolTip(w.Undo->redoText().isEmpty() ? QString("Redo")
                                                        : "Redo " + w.Undo->redoText());
  w.Revert->setEnabled(stopped && w.IsSavedFile(state_.CurrentFileName));
  w.FitAll->setEnabled(!state_.DisplayMode);
}

void MainForm::RememberRecent(const std::string& fileName) {
  // Read or written as the current configuration.
  work_->SavedFile = fileName;
  UpdateWorkCommands();
  const QString path = RecentFilesPath(QString::fromStdString(state_.StartFilePath));
  if (!RecentFiles(path).Add(QString::fromStdString(fileName)))
    prompts_.ShowInformation(this, "The list of recent files could not be written: " + path);
  ShowRecentFiles();
}

void MainForm::ShowRecentFiles() {
  const RecentFiles recent(RecentFilesPath(QString::fromStdString(state_.StartFilePath)));
  QMenu* menu = work_->OpenRecent;
  menu->clear();
  const QStringList entries = recent.Entries();
  for (int n = 0; n < entries.size(); ++n) {
    const QString entry = entries[n];
    QAction* action = menu->addAction(RecentCaption(n + 1, entry));
    action->setObjectName(QString("RecentFile%1").arg(n + 1));
    action->setData(entry);
    action->setEnabled(QFileInfo(entry).isFile());
    connect(action, &QAction::triggered, this, [this, entry] { OpenRecentClick(entry); });
  }
  const QString problem = recent.Problem();
  if (!problem.isEmpty()) menu->addAction(problem)->setEnabled(false);
  menu->menuAction()->setEnabled(!entries.isEmpty() || !problem.isEmpty());
}

}  // namespace orbenza
