/*
 * Gives the slot grid a fixed row height and a starting column width, leaving everything else to
 * SlotGridView.
 */
#include "ui/ListingTable.h"

namespace orbenza {
namespace {

constexpr int kRowHeight = 18;
constexpr int kInitialColumnWidth = 52;

}  // namespace

ListingTable::ListingTable(QWidget* parent) : SlotGridView(parent) {
  SetRowHeight(kRowHeight);
  SetDefaultColumnWidth(kInitialColumnWidth);
}

}  // namespace orbenza
