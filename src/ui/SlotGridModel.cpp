/*
 * Serves a grid snapshot to Qt views as a flat, read-only table. New content comes in through
 * SetSnapshot or Refill, which both end in Announce, and the views then pull the texts back
 * through data and headerData, which get them from CellText. The number of rows and columns does
 * not change after construction, so change signals are enough and the model is not reset.
 */
#include "ui/SlotGridModel.h"

#include <utility>

namespace orbenza {

SlotGridModel::SlotGridModel(QObject* parent, int columns)
    : QAbstractTableModel(parent), columns_(columns) {}

void SlotGridModel::SetSnapshot(GridSnapshot snapshot, char separator) {
  // Compared before the move, while the old headings still exist. The separator counts too, since
  // header texts are formatted with it.
  const bool headingsChanged = separator != separator_ || snapshot.Corner != snapshot_.Corner ||
                               snapshot.Headings != snapshot_.Headings;
  snapshot_ = std::move(snapshot);
  separator_ = separator;
  Announce(headingsChanged);
}

void SlotGridModel::Refill(const std::function<void(GridSnapshot&)>& fill, char separator) {
  // fill overwrites the snapshot in place, so the old corner and headings are copied first for the
  // comparison.
  const std::string corner = snapshot_.Corner;
  const std::array<std::string, 6> headings = snapshot_.Headings;
  fill(snapshot_);
  const bool headingsChanged =
      separator != separator_ || corner != snapshot_.Corner || headings != snapshot_.Headings;
  separator_ = separator;
  Announce(headingsChanged);
}

void SlotGridModel::Announce(bool headingsChanged) {
  // Only the change is announced; the view formats the cells it shows when it paints.
  emit dataChanged(index(0, 0), index(kGridRows - 1, columns_ - 1), {Qt::DisplayRole});
  if (headingsChanged) {
    emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
    emit headerDataChanged(Qt::Vertical, 0, kGridRows - 1);
  }
}

// Positions outside the grid give an empty string, so GridCellText is asked only for cells within
// it.
QString SlotGridModel::CellText(int row, int column) const {
  if (row < 0 || row >= kGridRows || column < 0 || column >= columns_) return {};
  return QString::fromStdString(GridCellText(snapshot_, row, column, separator_));
}

// Cells have no children: under a valid parent the count must be 0, or a view could take the table
// for a tree.
int SlotGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kGridRows;
}

int SlotGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns_;
}

QVariant SlotGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) return CellText(index.row(), index.column());
  // The whole text, for a cell too narrow to show it; an empty cell has none.
  if (role == Qt::ToolTipRole) {
    const QString text = CellText(index.row(), index.column());
    if (!text.isEmpty()) return text;
  }
  return {};
}

QVariant SlotGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Other roles, such as alignment, keep Qt's defaults.
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  // Row 0 and column 0 are the headings; a view may show them as its own headers.
  return orientation == Qt::Horizontal ? CellText(0, section) : CellText(section, 0);
}

Qt::ItemFlags SlotGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace orbenza
