#include "ui/ListingWindow.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

namespace orbenza {
namespace {

constexpr int kRepaintIntervalMs = 33;  // at most about 30 new states a second during a run
// The widest number the listing format writes: a sign, 15 digits, the
// separator and a four-digit negative exponent.
constexpr const char* kWidestNumber = "-8.88888888888888E-4888";

}  // namespace

ListingWindowModel::ListingWindowModel(QObject* parent) : QAbstractTableModel(parent) {}

void ListingWindowModel::SetListing(FullListingSnapshot listing, char separator) {
  listing_ = std::move(listing);
  separator_ = separator;
  emit dataChanged(index(0, 0), index(kSlotCount - 1, kFullListingColumns - 1),
                   {Qt::DisplayRole});
}

QString ListingWindowModel::CellText(int row, int column) const {
  return QString::fromStdString(FullListingCell(listing_, row + 1, column, separator_));
}

int ListingWindowModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kSlotCount;
}

int ListingWindowModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kFullListingColumns;
}

QVariant ListingWindowModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  return CellText(index.row(), index.column());
}

QVariant ListingWindowModel::headerData(int section, Qt::Orientation orientation,
                                        int role) const {
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  if (orientation == Qt::Vertical) return section + 1;
  return QString::fromStdString(FullListingHeading(section));
}

ListingWindow::ListingWindow(const SimulationState& state, QWidget* parent)
    : QWidget(parent, Qt::Window),
      state_(state),
      model_(this),
      pacer_([this] { ShowPending(); }, kRepaintIntervalMs, this) {
  setObjectName("ListingWindow");
  setWindowTitle("Listing");
  auto* layout = new QVBoxLayout(this);
  annihilation_ = new QLabel(this);
  annihilation_->setObjectName("ListingWindowAnnihilation");
  layout->addWidget(annihilation_);
  table_ = new QTableView(this);
  table_->setObjectName("ListingWindowTable");
  table_->setModel(&model_);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setWordWrap(false);
  table_->setTextElideMode(Qt::ElideNone);
  const int columnWidth = table_->fontMetrics().horizontalAdvance(kWidestNumber) + 12;
  table_->horizontalHeader()->setDefaultSectionSize(columnWidth);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 4);
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  layout->addWidget(table_);
  // Room for every column and about twenty rows; the window can be resized freely.
  resize(table_->verticalHeader()->sizeHint().width() + kFullListingColumns * columnWidth + 40,
         22 * table_->verticalHeader()->defaultSectionSize() + 60);
}

void ListingWindow::Refill(char separator) {
  pendingSeparator_ = separator;
  if (!isVisible()) {
    stale_ = true;
    return;
  }
  pending_ = FullListing(state_);
  hasPending_ = true;
  pacer_.Request();
}

void ListingWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (stale_) {
    stale_ = false;
    pending_ = FullListing(state_);
    hasPending_ = true;
  }
  ShowPending();
}

void ListingWindow::ShowPending() {
  if (!hasPending_) return;
  hasPending_ = false;
  annihilation_->setText(pending_.Annihilation ? "=A= true" : "=A= false");
  model_.SetListing(pending_, pendingSeparator_);
}

}  // namespace orbenza
