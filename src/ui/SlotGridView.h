#pragma once
// The slot grid shared by the listing and the editing dialog: a read-only
// table view over its own SlotGridModel whose row 0 and column 0 are shown as
// fixed headings (the headers and the top-left corner cell). One line per
// cell, cut in the middle; fixed section sizes; a double click anywhere on the
// cells, the headings or the corner is reported, the scroll bars excepted.

#include <QTableView>

#include "ui/RepaintPacer.h"
#include "ui/SlotGridModel.h"

class QAbstractButton;

namespace orbenza {

class SlotGridView : public QTableView {
  Q_OBJECT
 public:
  // `columns`: kGridColumns, or kFullGridColumns for the listing window.
  explicit SlotGridView(QWidget* parent = nullptr, int columns = kGridColumns);

  SlotGridModel& Model() { return model_; }
  const SlotGridModel& Model() const { return model_; }
  // New values for every cell; only the visible cells are formatted, when painted.
  void SetSnapshot(GridSnapshot snapshot, char separator);
  // The same with the snapshot written in place (SlotGridModel::Refill).
  void Refill(const std::function<void(GridSnapshot&)>& fill, char separator) {
    model_.Refill(fill, separator);
  }

  // Width (pixels, at least 1) of every column including the heading column.
  void SetDefaultColumnWidth(int width);
  int DefaultColumnWidth() const;
  // Height (pixels) of every row including the heading row.
  void SetRowHeight(int height);

  // Off by default. On: in the cell area only a left-button press on a cell
  // reaches the view, so other buttons and the strip beside the last column,
  // which holds no cell, leave the selection alone.
  void SetLeftClicksOnCellsOnly(bool on) { leftClicksOnCellsOnly_ = on; }

  // While paced (during a run) the cells and the corner repaint at display rate,
  // however often the snapshot changes; the model always holds the last one.
  void SetRepaintPaced(bool paced) { pacer_.SetPaced(paced); }
  void FlushRepaint() { pacer_.Flush(); }
  bool RepaintPaced() const { return pacer_.Paced(); }
  bool RepaintPending() const { return pacer_.Pending(); }

 signals:
  // A double click with `button` on the cells, the headings or the corner cell.
  void DoubleClicked(Qt::MouseButton button);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QList<int>& roles = QList<int>()) override;

 private:
  // The view's own repaint of every cell and of the corner.
  void RepaintCells();
  // The corner cell shows the model's cell (0, 0), painted like a heading.
  void PaintCorner();
  bool OnGrid(const QObject* watched) const;

  SlotGridModel model_;
  QAbstractButton* corner_ = nullptr;
  RepaintPacer pacer_;
  bool leftClicksOnCellsOnly_ = false;
};

}  // namespace orbenza
