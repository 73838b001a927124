#pragma once
// View > "Listing Window": a resizable window listing all 60 slots with every
// value side by side (A to F, the position and the velocity) on the slot grid
// of the listing, in its number format, with columns wide enough for every
// number in full. It is refilled whenever the listing is; during a run (paced)
// it repaints at display rate. While hidden it copies nothing: when shown it
// lists the state as it is then.

#include <QWidget>

#include "state/SimulationState.h"

namespace orbenza {

class SlotGridModel;
class SlotGridView;

class ListingWindow : public QWidget {
  Q_OBJECT
 public:
  ListingWindow(const SimulationState& state, QWidget* parent = nullptr);

  // The state's values to show.
  void Refill(char separator);
  void SetRepaintPaced(bool paced);
  // Rows 0..60 and columns 0..11, row 0 and column 0 being the headings.
  const SlotGridModel& Model() const;
  SlotGridView* Grid() const { return grid_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  const SimulationState& state_;
  SlotGridView* grid_ = nullptr;
  char separator_ = '.';
  bool stale_ = true;  // refills were asked for while hidden
};

}  // namespace orbenza
