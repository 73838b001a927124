#pragma once
// The listing grid: a table view over a SlotGridModel whose row 0 and column 0
// are shown as fixed headings (the headers and the corner cell), read-only.

#include <QTableView>

#include "ui/RepaintPacer.h"
#include "ui/SlotGridModel.h"

class QAbstractButton;

namespace orbenza {

class ListingTable : public QTableView {
  Q_OBJECT
 public:
  explicit ListingTable(QWidget* parent = nullptr);

  SlotGridModel& Model() { return model_; }
  const SlotGridModel& Model() const { return model_; }
  // New values for every cell; only the visible cells are formatted, when painted.
  void SetSnapshot(GridSnapshot snapshot, char separator);
  // While paced (during a run) the cells and the corner repaint at display rate,
  // however often the snapshot changes; the model always holds the last one.
  void SetRepaintPaced(bool paced) { pacer_.SetPaced(paced); }
  void FlushRepaint() { pacer_.Flush(); }
  bool RepaintPaced() const { return pacer_.Paced(); }
  bool RepaintPending() const { return pacer_.Pending(); }
  // Width of every column including the heading column.
  void SetDefaultColumnWidth(int width);
  int DefaultColumnWidth() const;

 signals:
  // A double click anywhere on the grid.
  void DoubleClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QList<int>& roles = QList<int>()) override;

 private:
  // The view's own repaint of every cell and of the corner.
  void RepaintCells();

  SlotGridModel model_;
  QAbstractButton* corner_ = nullptr;
  RepaintPacer pacer_;
};

}  // namespace orbenza
