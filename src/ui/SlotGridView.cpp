#include "ui/SlotGridView.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <algorithm>
#include <utility>

namespace orbenza {
namespace {

// Repaints of the cells while paced: at most about 30 a second.
constexpr int kRepaintIntervalMs = 33;

}  // namespace

SlotGridView::SlotGridView(QWidget* parent, int columns)
    : QTableView(parent),
      model_(this, columns),
      pacer_([this] { RepaintCells(); }, kRepaintIntervalMs, this) {
  setModel(&model_);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // One line per cell, cut in the middle so the sign, the leading digits and
  // the exponent stay visible; the tooltip shows the whole text.
  setWordWrap(false);
  setTextElideMode(Qt::ElideMiddle);
  // Row 0 and column 0 are the headings: shown by the headers, hidden in the body.
  setRowHidden(0, true);
  setColumnHidden(0, true);
  for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setMinimumSectionSize(1);
    header->setHighlightSections(false);
  }

  // The corner would otherwise select the whole table; disabled, it still
  // shows the heading and passes its double clicks to the filter.
  setCornerButtonEnabled(false);
  corner_ = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
  if (corner_) corner_->installEventFilter(this);
  viewport()->installEventFilter(this);
  horizontalHeader()->viewport()->installEventFilter(this);
  verticalHeader()->viewport()->installEventFilter(this);
}

void SlotGridView::SetSnapshot(GridSnapshot snapshot, char separator) {
  model_.SetSnapshot(std::move(snapshot), separator);
}

void SlotGridView::SetDefaultColumnWidth(int width) {
  width = std::max(width, 1);
  horizontalHeader()->setDefaultSectionSize(width);
  verticalHeader()->setFixedWidth(width);
}

int SlotGridView::DefaultColumnWidth() const { return horizontalHeader()->defaultSectionSize(); }

void SlotGridView::SetRowHeight(int height) {
  verticalHeader()->setDefaultSectionSize(height);
  horizontalHeader()->setFixedHeight(height);
}

void SlotGridView::dataChanged(const QModelIndex&, const QModelIndex&, const QList<int>&) {
  // A refill changes every cell; the repaint of them all may be paced.
  pacer_.Request();
}

void SlotGridView::RepaintCells() {
  QTableView::dataChanged(model_.index(0, 0), model_.index(kGridRows - 1, model_.columnCount() - 1),
                          {Qt::DisplayRole});
  if (corner_) corner_->update();
}

void SlotGridView::PaintCorner() {
  QStyleOptionHeader option;
  option.initFrom(corner_);
  option.state |= QStyle::State_Enabled | QStyle::State_Raised;
  // Painted as an enabled heading although the button itself is disabled.
  option.palette.setCurrentColorGroup(QPalette::Active);
  option.rect = corner_->rect();
  option.position = QStyleOptionHeader::OnlyOneSection;
  option.textAlignment = Qt::AlignCenter;
  option.text = model_.CellText(0, 0);
  QStylePainter painter(corner_);
  painter.drawControl(QStyle::CE_Header, option);
}

bool SlotGridView::OnGrid(const QObject* watched) const {
  // The scroll bars' events do not come here; the cells, the headings and the corner do.
  return watched == viewport() || watched == corner_ || watched == horizontalHeader()->viewport() ||
         watched == verticalHeader()->viewport();
}

bool SlotGridView::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == corner_ && type == QEvent::Paint) {
    PaintCorner();
    return true;
  }
  const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                     type == QEvent::MouseButtonDblClick;
  if (!mouse || !OnGrid(watched)) return QTableView::eventFilter(watched, event);
  const auto* click = static_cast<QMouseEvent*>(event);
  if (type == QEvent::MouseButtonDblClick) emit DoubleClicked(click->button());
  if (leftClicksOnCellsOnly_ && watched == viewport() &&
      (click->button() != Qt::LeftButton || !indexAt(click->position().toPoint()).isValid()))
    return true;
  return QTableView::eventFilter(watched, event);
}

}  // namespace orbenza
