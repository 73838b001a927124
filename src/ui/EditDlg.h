#pragma once
// The editing dialog: creates and changes a configuration slot by slot on the
// live particle table, shows and takes over the global parameters, and offers
// four distance calculators. Created once after the main window and kept for
// the life of the program; closing only hides it, so the selected row, the
// grid's column mode and the calculators' texts persist.

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <utility>

#include "state/SimulationState.h"
#include "views/GridText.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orbenza {

class NumericKeyFilter;
class Prompts;
class SlotGridModel;
class ToolTipTrace;
class SlotGridView;

class TEditDlg : public QDialog {
  Q_OBJECT
 public:
  // taonMode: whether the main window's Taoscope button is selected, read at
  // every refill of the grid.
  TEditDlg(SimulationState& state, Prompts& prompts, std::function<bool()> taonMode,
           QWidget* parent = nullptr);
  ~TEditDlg() override;

  // The grid's model, whose cell texts the calculators read.
  const SlotGridModel& GridModel() const { return *gridModel_; }
  // The slot of the grid's selected row, 1..60.
  int SelectedRow() const { return selectedRow_; }
  GridValues DialogGridValues() const { return dialogGridValues_; }

  // The refresh from the state: file name, selected slot, dt, annihilation, grid.
  void FormPaint();
  // Writes every cell of the grid from the state.
  void FillDialogGrid();
  // Loads the slot of the selected row into NumberOfTaon, the boxes and VazTrue.
  void ShowSlot();
  // Writes the boxes and VazTrue into the slot named by NumberOfTaon, box by box.
  void StoreSlot();

 signals:
  // OK wrote the configuration and the start file under this name.
  void ConfigurationSaved(const QString& fileName);
  // "&Yes" wrote the boxes into the table (all of them, or those before a
  // box that did not hold a number).
  void SlotStored();

 public slots:
  void DavezTableSelectCell(int row);
  void DavezTableClick(int row);
  void DavezTableDblClick();
  void SubmitClick();
  void OKBtnClick();
  void SaveasClick();
  void Calculate1Click();
  void Calculate2Click();
  void Calculate3Click();
  void Calculate4Click();
  void Reset1Click();
  void Reset2Click();
  void Reset3Click();
  void Reset4Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // The controls of one distance calculator.
  struct Calculator {
    QLineEdit* FirstSlot = nullptr;
    QLineEdit* SecondSlot = nullptr;
    QLineEdit* Result = nullptr;
  };

  void BuildSlotFields();
  void BuildGlobalFields();
  void BuildGrid();
  void BuildCalculators();
  void BuildButtons();
  void InstallKeyFilter();

  // Runs a handler; an error ends it and is shown in the error message box.
  void Guarded(const std::function<void()>& handler);
  // Asks for the configuration file name, starting from the name chosen last.
  std::optional<QString> AskSaveName();
  // Dt, AnnDistance, AnnEnabled from EditDT, EditAnn, YesAnn, in that order.
  void TakeOverGlobals();
  // DrawX..Z and NextX..NextUz of every present slot from its values.
  void AlignCopies();
  void Calculate(const Calculator& calculator);
  void Reset(const Calculator& calculator);
  // A window that covered the dialog has gone: FormPaint runs from the event
  // loop once no handler of the dialog is running any more. While one runs (and
  // so while a file dialog or message box that it opened is up, whose own event
  // loop delivers the uncovering), the refresh waits for the handler to return,
  // so the handler reads the boxes as the user left them.
  void ScheduleRefresh();
  // Queues the waiting refresh once.
  void QueueRefresh();
  // The queued call: FormPaint, when a refresh waits and no handler runs.
  void RunWaitingRefresh();
  // The slot boxes in the order in which they are stored, with their arrays.
  using SlotFieldList =
      std::array<std::pair<QLineEdit*, SlotArray<Extended>*>, kStoredSlotValues.size()>;
  SlotFieldList SlotFields();
  // The point that row `row` of the grid shows in its last three columns.
  std::array<Extended, 3> GridPoint(int row) const;
  // Makes `row` the selected row without running the selection handler.
  void SelectGridRow(int row);

  SimulationState& state_;
  Prompts& prompts_;
  std::function<bool()> taonMode_;

  GridValues dialogGridValues_ = GridValues::Positions;
  int selectedRow_ = 1;
  // Handlers of the dialog now running (Guarded, nested ones counted too).
  int handlersRunning_ = 0;
  bool refreshWaiting_ = false;  // uncovered since the last FormPaint
  bool refreshQueued_ = false;   // a call of RunWaitingRefresh is queued
  bool selectingRow_ = false;
  bool centred_ = false;
  bool exposeWatched_ = false;
  QString lastSaveName_;

  SlotGridModel* gridModel_ = nullptr;
  ToolTipTrace* tipTrace_ = nullptr;
  NumericKeyFilter* keyFilter_ = nullptr;
  SlotGridView* davezTable_ = nullptr;
  QLabel* numberOfTaon_ = nullptr;
  // EditA, EditB, EditC, EditD, EditF, EditX, EditY, EditZ, EditV, EditU, EditW.
  std::array<QLineEdit*, kStoredSlotValues.size()> slotBoxes_{};
  QCheckBox* vazTrue_ = nullptr;
  QPushButton* submit_ = nullptr;
  QPushButton* saveas_ = nullptr;
  QLineEdit* editDT_ = nullptr;
  QLineEdit* editAnn_ = nullptr;
  QCheckBox* yesAnn_ = nullptr;
  QLineEdit* editFileName_ = nullptr;
  QPushButton* okBtn_ = nullptr;
  QPushButton* cancelBtn_ = nullptr;
  std::array<Calculator, 4> calculators_;
};

}  // namespace orbenza
