// The editing dialog's grid, slot fields, "&Yes" and the refresh from the state.

#include "ui/EditDlg.h"

#include <QCheckBox>
#include <QEvent>
#include <QExposeEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QWindow>

#include "state/NumberText.h"
#include "ui/EditText.h"
#include "ui/ErrorBoundary.h"
#include "ui/Prompts.h"
#include "ui/SlotGridModel.h"
#include "ui/ToolTipTrace.h"
#include "ui/SlotGridView.h"
#include "views/GridText.h"

namespace orbenza {

using edit_text::DisplayFileName;
using edit_text::LocaleSeparator;
using edit_text::NumberText;
using edit_text::TextNumber;

namespace {

// The part of `window` that an expose uncovers, in screen coordinates.
QRegion ExposedArea(const QExposeEvent& event, const QWidget& window) {
  QT_WARNING_PUSH
  QT_WARNING_DISABLE_DEPRECATED
  const QRegion local = event.region();
  QT_WARNING_POP
  return local.translated(window.mapToGlobal(QPoint(0, 0)));
}

}  // namespace

void TEditDlg::Guarded(const std::function<void()>& handler) {
  ++handlersRunning_;
  const bool ok = RunShowingErrors(prompts_, this, handler);
  --handlersRunning_;
  // The message box of an error covered the dialog.
  if (!ok) refreshWaiting_ = true;
  if (refreshWaiting_ && handlersRunning_ == 0) QueueRefresh();
}

TEditDlg::SlotFieldList TEditDlg::SlotFields() {
  SlotFieldList fields;
  for (std::size_t i = 0; i < fields.size(); ++i)
    fields[i] = {slotBoxes_[i], &(state_.Table.*kStoredSlotValues[i])};
  return fields;
}

void TEditDlg::FormPaint() {
  editFileName_->setText(DisplayFileName(state_.CurrentFileName));
  ShowSlot();
  editDT_->setText(NumberText(state_.Dt));
  editAnn_->setText(NumberText(state_.AnnDistance));
  yesAnn_->setChecked(state_.AnnEnabled != 0);
  FillDialogGrid();
}

void TEditDlg::FillDialogGrid() {
  const bool taons = taonMode_ ? taonMode_() : true;
  gridModel_->SetSnapshot(DialogGridSnapshot(state_, dialogGridValues_, taons), LocaleSeparator());
  // The grid's current row stays the selected slot.
  const QModelIndex current = davezTable_->currentIndex();
  if (!current.isValid() || current.row() != selectedRow_) SelectGridRow(selectedRow_);
}

void TEditDlg::ShowSlot() {
  const int r = selectedRow_;
  numberOfTaon_->setText(QString::number(r));
  for (const auto& [box, values] : SlotFields()) box->setText(NumberText((*values)[r]));
  vazTrue_->setChecked(state_.IsPresent(r));
}

void TEditDlg::StoreSlot() {
  const int n = ParseInteger(numberOfTaon_->text().toStdString());
  // Each value is stored before the next box is read, so a failing box leaves
  // the boxes before it stored.
  for (const auto& [box, values] : SlotFields()) (*values)[n] = TextNumber(box->text());
  state_.Table.Present[n] = vazTrue_->isChecked() ? 1 : 0;
  FillDialogGrid();
}

void TEditDlg::SelectGridRow(int row) {
  const QModelIndex current = davezTable_->currentIndex();
  const int column = current.isValid() && current.column() >= 1 ? current.column() : 1;
  selectingRow_ = true;
  davezTable_->setCurrentIndex(gridModel_->index(row, column));
  selectingRow_ = false;
}

void TEditDlg::DavezTableSelectCell(int row) {
  Guarded([&] {
    if (row < 1 || row > kSlotCount) return;
    selectedRow_ = row;
    ShowSlot();
    FillDialogGrid();
  });
}

void TEditDlg::DavezTableClick(int row) { DavezTableSelectCell(row); }

void TEditDlg::DavezTableDblClick() {
  Guarded([&] {
    dialogGridValues_ = OtherGridValues(dialogGridValues_);
    FillDialogGrid();
  });
}

void TEditDlg::SubmitClick() {
  Guarded([&] { StoreSlot(); });
  emit SlotStored();
}

void TEditDlg::ScheduleRefresh() {
  refreshWaiting_ = true;
  // Otherwise the handler's end queues it.
  if (handlersRunning_ == 0) QueueRefresh();
}

void TEditDlg::QueueRefresh() {
  if (refreshQueued_) return;
  refreshQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        refreshQueued_ = false;
        RunWaitingRefresh();
      },
      Qt::QueuedConnection);
}

void TEditDlg::RunWaitingRefresh() {
  // A handler that is still running (its file dialog's event loop runs this
  // call) queues the refresh again when it returns.
  if (!refreshWaiting_ || handlersRunning_ > 0) return;
  refreshWaiting_ = false;
  if (!isVisible()) return;
  // Counted as a handler, so nothing refreshes in the middle of it; not through
  // Guarded, and what uncovers the dialog meanwhile (the message box of its own
  // error) is forgotten: a failing refresh must not schedule itself again.
  ++handlersRunning_;
  RunShowingErrors(prompts_, this, [this] { FormPaint(); });
  --handlersRunning_;
  refreshWaiting_ = false;
}

bool TEditDlg::eventFilter(QObject* watched, QEvent* event) {
  // Uncovered by the window system: refresh once the event has been handled,
  // never while a handler still runs. Becoming the active window again is no
  // repaint: switching to another program and back keeps what was typed; nor
  // is the closing of a tooltip of the grid, which covered nothing but itself.
  if (watched == windowHandle() && event->type() == QEvent::Expose &&
      windowHandle()->isExposed() &&
      !tipTrace_->OnlyUnderTheLastTip(ExposedArea(*static_cast<QExposeEvent*>(event), *this)))
    ScheduleRefresh();
  return QDialog::eventFilter(watched, event);
}

void TEditDlg::hideEvent(QHideEvent* event) {
  tipTrace_->Follow(false);
  QDialog::hideEvent(event);
}

void TEditDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  tipTrace_->Follow(true);
  if (!exposeWatched_ && windowHandle()) {
    windowHandle()->installEventFilter(this);
    exposeWatched_ = true;
  }
  if (!centred_) {
    centred_ = true;
    if (const QScreen* screen = this->screen())
      move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  }
  Guarded([&] { FormPaint(); });
}

}  // namespace orbenza
