#pragma once
// A read-only table model over a GridSnapshot: 61 rows x 9 columns, the first
// row and column being headings. Refilling replaces the snapshot and tells the
// view; cells are formatted only when the view asks for them.

#include <QAbstractTableModel>
#include <functional>

#include "views/GridText.h"

namespace orbenza {

class SlotGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // `columns`: kGridColumns, or kFullGridColumns for the listing window.
  explicit SlotGridModel(QObject* parent = nullptr, int columns = kGridColumns);

  void SetSnapshot(GridSnapshot snapshot, char separator);
  // The same with the snapshot written in place by `fill` (a refill per step
  // of a run, without building and copying a new one).
  void Refill(const std::function<void(GridSnapshot&)>& fill, char separator);
  // The text that the cell shows (row 0..60, column 0..columns - 1).
  QString CellText(int row, int column) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // Horizontal section c: the text of row 0, column c; vertical section r: row r, column 0.
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  // Tells the view that every cell changed, and the headers when the corner,
  // the headings or the separator did.
  void Announce(bool headingsChanged);

  int columns_;
  GridSnapshot snapshot_;
  char separator_ = '.';
};

}  // namespace orbenza
