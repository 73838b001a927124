#include "ui/ListingTable.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionHeader>
#include <algorithm>
#include <utility>

namespace orbenza {
namespace {

constexpr int kRowHeight = 18;
constexpr int kInitialColumnWidth = 52;
// Repaints of the cells during a run: at most about 30 a second.
constexpr int kRepaintIntervalMs = 33;

}  // namespace

ListingTable::ListingTable(QWidget* parent)
    : QTableView(parent),
      model_(this),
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
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  horizontalHeader()->setFixedHeight(kRowHeight);
  SetDefaultColumnWidth(kInitialColumnWidth);

  corner_ = findChild<QAbstractButton*>();
  if (corner_) corner_->installEventFilter(this);
  viewport()->installEventFilter(this);
  horizontalHeader()->viewport()->installEventFilter(this);
  verticalHeader()->viewport()->installEventFilter(this);
}

void ListingTable::SetSnapshot(GridSnapshot snapshot, char separator) {
  model_.SetSnapshot(std::move(snapshot), separator);
}

void ListingTable::dataChanged(const QModelIndex&, const QModelIndex&, const QList<int>&) {
  // A refill changes every cell; the repaint of them all is paced.
  pacer_.Request();
}

void ListingTable::RepaintCells() {
  QTableView::dataChanged(model_.index(0, 0), model_.index(kGridRows - 1, kGridColumns - 1),
                          {Qt::DisplayRole});
  if (corner_) corner_->update();
}

void ListingTable::SetDefaultColumnWidth(int width) {
  width = std::max(width, 1);
  horizontalHeader()->setDefaultSectionSize(width);
  verticalHeader()->setFixedWidth(width);
}

int ListingTable::DefaultColumnWidth() const { return horizontalHeader()->defaultSectionSize(); }

bool ListingTable::eventFilter(QObject* watched, QEvent* event) {
  if (watched == corner_ && event->type() == QEvent::Paint) {
    // The corner cell shows the annihilation switch, which the corner button cannot.
    QPainter painter(corner_);
    QStyleOptionHeader option;
    option.initFrom(corner_);
    option.rect = corner_->rect();
    option.text = model_.CellText(0, 0);
    option.textAlignment = Qt::AlignCenter;
    option.position = QStyleOptionHeader::OnlyOneSection;
    style()->drawControl(QStyle::CE_Header, &option, &painter, corner_);
    return true;
  }
  // The cells, the headings and the corner cell take double clicks; the scroll
  // bars, whose events pass through here too, do not.
  const bool onGrid = watched == viewport() || watched == corner_ ||
                      watched == horizontalHeader()->viewport() ||
                      watched == verticalHeader()->viewport();
  if (event->type() == QEvent::MouseButtonDblClick && onGrid) emit DoubleClicked();
  return QTableView::eventFilter(watched, event);
}

}  // namespace orbenza
