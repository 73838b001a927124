#pragma once
// The main window: drawing area, listing, commentary, run and view controls,
// menus, start-up and the file commands. Every handler is named after its
// control and event and shows an error that ends it through Prompts.

#include <QMainWindow>
#include <QPoint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "dynamics/StepEngine.h"
#include "state/StartFile.h"
#include "state/SimulationState.h"
#include "ui/DtValidator.h"
#include "ui/ErrorBoundary.h"
#include "ui/Prompts.h"
#include "ui/QImageSurface.h"
#include "views/GridText.h"

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QTimer;
class QToolButton;
class QUndoStack;

namespace orbenza {

class OutputPrompts;
class RecordProgress;
class Recorder;
class RepaintPacer;
class DrawArea;
class FittingLabel;
class LampShape;
class ListingTable;
class HelpWindow;
class LawWindow;
class DiagnosticsWindow;
class ListingWindow;
namespace exchange {
struct RunSettingsLoad;
}
struct UndoState;

class MainForm : public QMainWindow {
  Q_OBJECT
 public:
  // Builds the window and runs the start-up with the start file at startFilePath.
  MainForm(SimulationState& state, Prompts& prompts,
           const std::string& startFilePath = DefaultStartFilePath(), QWidget* parent = nullptr);
  ~MainForm() override;

  // File > New shows the editing dialog through this; true when it closed with OK.
  void SetEditDialogRunner(std::function<bool()> runModalAndReturnTrueOnOk);
  // The About box shown by Help > About (created on first use when none is set).
  void SetAboutBox(QDialog* aboutBox);
  // Taoscope selected.
  bool TaonMode() const;

  // The window's paint: centre, then the structure, or the particles and the listing.
  void FormPaint();
  // Centre, panel layout and a drawing of the current view.
  void FormResize();
  void FillListing();

  GridValues ListingValues() const { return listingValues_; }
  bool ShowTime() const { return showTime_; }
  bool CommentChanged() const { return commentChanged_; }
  bool GoIsOkKind() const { return goOkKind_; }
  // The particle view's picture, drawn first if a run left it behind.
  const QImage& Picture();
  StepEngine& Engine() { return engine_; }
  // Called after each step of a run, before pending events run (tests use it).
  void SetAfterStepObserver(std::function<void()> observer);

  // Handlers.
  void New1Click();
  void Open1Click();
  // Open's steps for a file chosen elsewhere (the command line): the configuration,
  // the start file naming it, the picture, listing, EditDT and commentary.
  void OpenFile(const QString& fileName);
  void Save1Click();
  void Saveas1Click();
  void Exit1Click();
  void Null00Click();
  void CommentChange();
  void CommentExit();
  void GoClick();
  void EditDTExit();
  void LTimeDblClick();
  void DavezTableDblClick();
  void Davez1Click();
  void Spiral1Click();
  void TimerTimer();
  void EnglishHelp1Click();
  void RussianHelp1Click();
  void PolandHelp1Click();
  void About1Click();
  // View > "Interaction Law…" and View > "Diagnostics…" (MainFormPlots.cpp).
  void InteractionLaw1Click();
  void Diagnostics1Click();
  // The view controls (MainFormView.cpp).
  void VazTetaClick();
  void VazTeta1Click();
  void VazPsiClick();
  void VazPsi1Click();
  void VazPhiClick();
  void VazPhi1Click();
  void VazStopClick();
  void VazForvardClick();
  void VazBackClick();
  void DrawAreaMouseDown(Qt::MouseButton button, QPoint at);
  void DrawAreaMouseUp(Qt::MouseButton button, QPoint at);
  void TrackBarChange(int position);
  void ShowSpin1Click(bool ticked);
  void ShowNumbers1Click(bool ticked);
  void MoveToCenter1Click();
  void Left1Click();
  void Right1Click();
  void Up1Click();
  void Down1Click();
  // Trails, Export Picture and Record (MainFormPictures.cpp). Their questions go
  // through `prompts` when set (tests), through Qt dialogs otherwise.
  void SetOutputPrompts(OutputPrompts* prompts);
  void Trails1Click(bool ticked);
  void TrailSettings1Click();
  void ExportPicture1Click();
  void Record1Click();
  bool Recording() const { return recorder_ != nullptr; }

  // The Run and Edit menus, Open Recent, the listing window and the framing
  // commands (MainFormRunMenu.cpp, MainFormEditMenu.cpp, MainFormExtras.cpp).
  void Step1Click();
  void RunSteps1Click();
  void StopAtStep1Click();
  void Undo1Click();
  void Redo1Click();
  void RevertToSaved1Click();
  void OpenRecentClick(const QString& fileName);
  void ListingWindow1Click();
  void FitAll1Click();
  void FollowCentre1Click(bool ticked);
  void LargeParticles1Click(bool ticked);
  // The editing dialog's OK saved the configuration as `fileName`.
  void EditDialogSaved(const QString& fileName);
  // The open editing dialog changed the table ("&Yes"): the plot windows follow.
  void EditDialogChangedTable();
  QUndoStack& UndoStack();
  // Created by the first "Listing Window".
  ListingWindow* ListingWin() const;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  class Host;
  friend class Host;

  void BuildControls();
  void BuildPanel();
  void BuildRunPanel();
  // The run panel's groups: the formula switches; Null00, Cool, the time, Show
  // Listing and dt; the step-size slider and the arrow buttons; the lamps and Go.
  void BuildFormulaGroup();
  void BuildRunControls();
  void BuildViewButtons();
  void BuildRunLamps();
  void BuildMenus();
  void BuildFileMenu(QMenuBar* bar);
  void BuildViewMenu(QMenuBar* bar);
  // The hidden menu of the pan shortcuts.
  void BuildManagerMenu();
  void BuildHelpMenu(QMenuBar* bar);
  // The plot windows' commands in the View menu, and what keeps the windows current.
  void BuildPlotMenus(QMenu* view);
  void PlotsAfterStep();
  // After a run: what the diagnostics window holds for a next step is diagnosed.
  void PlotsAfterRun();
  void PlotsAfterNewConfiguration();
  void PlotsAfterLawChange();
  // After an undo or redo: of a run or a step (`steps`), or of another command.
  void PlotsAfterUndo(bool steps);
  void ConnectControls();
  void FormCreate(const std::string& startFilePath);

  // Runs a handler; false when it ended with an error, which has been shown.
  template <class F>
  bool Guard(F&& handler);
  // Runs a view command on the state and the picture, then shows the picture.
  template <class Command, class... Args>
  void ViewCommand(Command command, Args... args);
  // The key is the shortcut of one of the window's enabled menu commands, and
  // the command takes it from `control`, the focused control.
  bool IsWindowShortcut(const QKeyEvent& key, const QObject& control) const;
  // The structure or the particles on show; Go and Null00 act on particles only.
  void SetDisplayMode(DisplayView view);
  // A figure command (Spiral, Taons): nothing while `command` is disabled;
  // else, as one undoable step named `undoText`, shows `view` and runs `build`.
  void FigureCommand(const QAction& command, const char* undoText, DisplayView view,
                     const std::function<void()>& build);
  // The name of the current configuration in the file name box.
  void ShowCurrentFileName();
  void ShowPicture();
  // Opens the help file `name` of the working folder, or says that it cannot.
  void ShowHelpFile(const QString& name);
  // During a run the drawing area and the listing repaint at display rate.
  void SetRepaintPaced(bool paced);
  void RedrawView();
  void UpdateCentre();
  void ShowEditDT();
  void LoadCommentIntoMemo();
  // A new or opened configuration: the time back at 0, its picture, listing and EditDT.
  void ShowFreshConfiguration();
  void OpenSteps(const QString& fileName);
  // Asks for a file name, saves the configuration under it and names it in the start file.
  void SaveUnderChosenName();
  StepSettings ReadStepSettings() const;
  void AfterStep();
  // During a run the picture is drawn when it is painted or read, of the step
  // then done, not after every step: draws it when a step was left undrawn.
  void CatchUpRunPicture();
  // The end of a run, normal or abandoned: the last step drawn, pacing off
  // once no run is left.
  void EndRunPictures();
  void StartRun();
  void StopRun();
  void SetGoKind(bool ok);
  // Go's kind, the lamps, the stopped flag and the commands a run locks.
  void SetRunLook(bool running);
  void SetNull00Colour(QColor colour);
  void AddPictureCommands(QMenu* file);
  void AddTrailCommands(QMenu* view);
  OutputPrompts& AskOutputs();
  // After a step, before its drawing: a trail sample while trails are shown.
  void SampleTrails();
  // The picture on screen, or drawn anew at a larger size of the same shape.
  QImage PictureOfSize(QSize size) const;
  // A frame of the recording, when its step is due (or `always`).
  void RecordFrame(bool always = false);
  void StopRecording();
  void RecordingFinished(bool ok, const QString& message);

  struct Work;  // what the commands of MainFormWork.h keep
  class UndoScope;
  void BuildWorkMenus();
  // Enables the new commands for the run state and the picture shown.
  void UpdateWorkCommands();
  void StopRunWhenDue();
  // After a step: the time label, the picture and the listing, as a run shows them.
  void ShowStepResult();
  void ShowUndoState(const UndoState& saved);
  void ForgetUndoHistory();
  // A configuration read into the record: loaded, its run settings applied,
  // shown fresh, its commentary loaded.
  void ShowLoadedConfiguration();
  void ApplyRunSettings(const StepSettings& settings);
  // Run > Keep Run Settings with Files: whether Save writes NAME..run and the
  // loads (Open, start-up, Revert to Saved) set the controls from it.
  bool KeepsRunSettings() const;
  void KeepRunSettings1Click(bool on);
  // Run > Integrator: the scheme ticked (Euler until another is chosen).
  Integrator ChosenIntegrator() const;
  void ChooseIntegrator(Integrator scheme);
  void RecallKeepRunSettings();
  // When kept: NAME..run read and, when loaded, applied to the controls.
  exchange::RunSettingsLoad TakeRunSettingsOf(const std::string& fileName);
  // Applies the run settings kept beside `fileName`; a malformed file is reported.
  void ApplyRunSettingsFileOf(const std::string& fileName);
  void ReportRunSettings(const exchange::RunSettingsLoad& load);
  void SaveRunSettingsBeside(const std::string& fileName);
  // `fileName` was read or written as the current configuration: Open Recent's
  // first entry, and the file that Revert to Saved reads.
  void RememberRecent(const std::string& fileName);
  // Open Recent's entries, greyed out where the file is gone.
  void ShowRecentFiles();
  void RefillListingWindow();
  void PaceListingWindow(bool paced);

  SimulationState& state_;
  Prompts& prompts_;
  StepEngine engine_;
  QImageSurface surface_;
  std::function<bool()> editDialogRunner_;
  std::function<void()> afterStepObserver_;
  QDialog* aboutBox_ = nullptr;
  OutputPrompts* outputPrompts_ = nullptr;
  std::shared_ptr<OutputPrompts> ownOutputPrompts_;
  Recorder* recorder_ = nullptr;  // child of the window while recording
  RecordProgress* recordProgress_ = nullptr;
  // Shows the step count on "Time:" at most at display rate during a run.
  RepaintPacer* timePacer_ = nullptr;
  HelpWindow* helpWindow_ = nullptr;
  LawWindow* lawWindow_ = nullptr;
  DiagnosticsWindow* diagnosticsWindow_ = nullptr;

  bool created_ = false;
  GridValues listingValues_ = GridValues::Positions;
  bool showTime_ = false;
  bool commentChanged_ = false;
  bool goOkKind_ = true;
  int runDepth_ = 0;
  bool runPictureStale_ = false;  // steps done since the picture was last drawn
  bool closeRequested_ = false;
  bool exposeWatched_ = false;

  QWidget* client_ = nullptr;
  DrawArea* drawArea_ = nullptr;
  QFrame* bevel_ = nullptr;
  QFrame* pan_ = nullptr;
  QFrame* panel1_ = nullptr;
  QLineEdit* fName_ = nullptr;
  QTabWidget* pageControl_ = nullptr;
  ListingTable* davezTable_ = nullptr;
  QPlainTextEdit* comment_ = nullptr;
  QGroupBox* radioGroup2_ = nullptr;
  QRadioButton* gravoscope_ = nullptr;
  QRadioButton* taoscope_ = nullptr;
  QGroupBox* radioGroup1_ = nullptr;
  QCheckBox* omit16Box_ = nullptr;
  QCheckBox* omit2Box_ = nullptr;
  QCheckBox* omit35Box_ = nullptr;
  QRadioButton* exponential_ = nullptr;
  QRadioButton* polyExpon_ = nullptr;
  QRadioButton* polyExpSum_ = nullptr;
  QToolButton* null00_ = nullptr;
  QCheckBox* cool_ = nullptr;
  QLabel* label1_ = nullptr;
  FittingLabel* lTime_ = nullptr;
  QCheckBox* showList_ = nullptr;
  QLabel* dtLabel_ = nullptr;
  QLineEdit* editDT_ = nullptr;
  QSlider* trackBar_ = nullptr;
  QToolButton* vazBack_ = nullptr;
  QToolButton* vazTeta_ = nullptr;
  QToolButton* vazPsi_ = nullptr;
  QToolButton* vazPhi_ = nullptr;
  QToolButton* vazStop_ = nullptr;
  QToolButton* vazPhi1_ = nullptr;
  QToolButton* vazForvard_ = nullptr;
  QToolButton* vazTeta1_ = nullptr;
  QToolButton* vazPsi1_ = nullptr;
  LampShape* shapeLime_ = nullptr;
  LampShape* shapeRed_ = nullptr;
  QPushButton* go_ = nullptr;
  QTimer* timer_ = nullptr;

  QMenu* images_ = nullptr;
  QAction* davez1_ = nullptr;
  QAction* spiral1_ = nullptr;
  QAction* showSpin1_ = nullptr;
  QAction* showNumbers1_ = nullptr;
  QAction* trails1_ = nullptr;
  QAction* record1_ = nullptr;

  std::unique_ptr<Work> work_;
};

template <class F>
bool MainForm::Guard(F&& handler) {
  return RunShowingErrors(prompts_, this, std::forward<F>(handler));
}

}  // namespace orbenza
