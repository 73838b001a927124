#pragma once
// View > "Listing Window": a resizable window listing all 60 slots with every
// value side by side (A to F, the position and the velocity), in the listing's
// number format, with columns wide enough for every number in full. It is
// refilled whenever the listing is; during a run (paced) the refills are joined
// so that it shows a new state at display rate. While hidden it copies nothing:
// when shown it lists the state as it is then.

#include <QAbstractTableModel>
#include <QWidget>

#include "ui/RepaintPacer.h"
#include "views/FullListing.h"

class QLabel;
class QTableView;

namespace orbenza {

class ListingWindowModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit ListingWindowModel(QObject* parent = nullptr);

  void SetListing(FullListingSnapshot listing, char separator);
  const FullListingSnapshot& Listing() const { return listing_; }
  // Row 0..59 shows slot row + 1; columns 0..10 as FullListingCell.
  QString CellText(int row, int column) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  FullListingSnapshot listing_;
  char separator_ = '.';
};

class ListingWindow : public QWidget {
  Q_OBJECT
 public:
  ListingWindow(const SimulationState& state, QWidget* parent = nullptr);

  // The state's values to show; applied at once, or at display rate while paced.
  void Refill(char separator);
  void SetRepaintPaced(bool paced) { pacer_.SetPaced(paced); }
  const ListingWindowModel& Model() const { return model_; }
  QTableView* Table() const { return table_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowPending();

  const SimulationState& state_;
  ListingWindowModel model_;
  QLabel* annihilation_ = nullptr;
  QTableView* table_ = nullptr;
  RepaintPacer pacer_;
  FullListingSnapshot pending_;
  char pendingSeparator_ = '.';
  bool hasPending_ = false;
  bool stale_ = true;  // refills were asked for while hidden
};

}  // namespace orbenza
