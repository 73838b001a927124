#pragma once
// The listing grid of the main window: the slot grid with cells 18 pixels
// high, whose column width follows the window's width.

#include "ui/SlotGridView.h"

namespace orbenza {

class ListingTable : public SlotGridView {
  Q_OBJECT
 public:
  explicit ListingTable(QWidget* parent = nullptr);
};

}  // namespace orbenza
