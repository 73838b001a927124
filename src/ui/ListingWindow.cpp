#include "ui/ListingWindow.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include "ui/SlotGridView.h"

namespace orbenza {
namespace {

// The widest number the listing format writes: a sign, 15 digits, the
// separator and a four-digit negative exponent.
constexpr const char* kWidestNumber = "-8.88888888888888E-4888";
constexpr int kCellPadding = 12;

}  // namespace

ListingWindow::ListingWindow(const SimulationState& state, QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state) {
  setObjectName("ListingWindow");
  setWindowTitle("Listing");
  auto* layout = new QVBoxLayout(this);
  grid_ = new SlotGridView(this, kFullGridColumns);
  grid_->setObjectName("ListingWindowGrid");
  layout->addWidget(grid_);
  const QFontMetrics metrics = grid_->fontMetrics();
  const int columnWidth = metrics.horizontalAdvance(kWidestNumber) + kCellPadding;
  grid_->SetDefaultColumnWidth(columnWidth);
  grid_->SetRowHeight(metrics.height() + 4);
  // The heading column holds slot numbers and the corner "=A= false".
  grid_->verticalHeader()->setFixedWidth(metrics.horizontalAdvance("=A= false") + kCellPadding);
  // Room for every column and about twenty rows; the window can be resized freely.
  resize(grid_->verticalHeader()->width() + (kFullGridColumns - 1) * columnWidth + 40,
         21 * (metrics.height() + 4) + 30);
}

const SlotGridModel& ListingWindow::Model() const { return grid_->Model(); }

void ListingWindow::SetRepaintPaced(bool paced) { grid_->SetRepaintPaced(paced); }

void ListingWindow::Refill(char separator) {
  separator_ = separator;
  if (!isVisible()) {
    stale_ = true;
    return;
  }
  grid_->SetSnapshot(FullListingSnapshot(state_), separator_);
}

void ListingWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!stale_) return;
  stale_ = false;
  grid_->SetSnapshot(FullListingSnapshot(state_), separator_);
}

}  // namespace orbenza
