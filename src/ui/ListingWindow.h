#pragma once
// View > "Listing Window": a resizable window listing all 60 slots with every
// value side by side (A to F, the position and the velocity) on the slot grid
// of the listing, in its number format, each column as wide as the widest
// number in it, in full. It first opens as wide as its columns and twenty rows
// high, within the screen's free area (scrolling what does not fit). It is
// refilled whenever the listing is; during a run (paced) it repaints at display
// rate and its columns follow their content a few times a second. While
// hidden it copies nothing: when shown it lists the state as it is then.

#include <QTimer>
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
  // Pixels: the window's width that shows every column whole.
  int ContentWidth() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Every column as wide as its widest text (heading included) and a margin.
  void FitColumns();
  // The size that shows every column and twenty rows, within the screen.
  void FitToScreen();

  const SimulationState& state_;
  SlotGridView* grid_ = nullptr;
  QTimer fitTimer_;
  char separator_ = '.';
  bool stale_ = true;  // refills were asked for while hidden
  bool paced_ = false;
  bool placed_ = false;
};

}  // namespace orbenza
