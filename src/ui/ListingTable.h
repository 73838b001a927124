#pragma once
// The listing grid: a table view over a SlotGridModel whose row 0 and column 0
// are shown as fixed headings (the headers and the corner cell), read-only.

#include <QTableView>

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
  // Width of every column including the heading column.
  void SetDefaultColumnWidth(int width);
  int DefaultColumnWidth() const;

 signals:
  // A double click anywhere on the grid.
  void DoubleClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  SlotGridModel model_;
  QAbstractButton* corner_ = nullptr;
};

}  // namespace orbenza
