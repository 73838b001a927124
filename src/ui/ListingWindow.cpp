/*
 * Lists the state's slots in a separate window whose columns are fitted to their widest text. A
 * refill copies a snapshot into the grid if the window is visible; if it is hidden, the refill
 * only marks the content stale and the next showing copies it. Measuring every cell is costly to
 * repeat, so while paced the fitting goes through a single-shot timer instead of following each
 * refill.
 */
#include "ui/ListingWindow.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "ui/SlotGridView.h"

namespace orbenza {
namespace {

constexpr int kCellPadding = 12;
constexpr int kShownRows = 20;
// During a run the columns follow their content at most this often.
constexpr int kFitIntervalMs = 250;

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
  grid_->SetRowHeight(metrics.height() + 4);
  // The heading column holds slot numbers and the corner "=A= false".
  grid_->verticalHeader()->setFixedWidth(metrics.horizontalAdvance("=A= false") + kCellPadding);
  fitTimer_.setSingleShot(true);
  connect(&fitTimer_, &QTimer::timeout, this, [this] { FitColumns(); });
}

int ListingWindow::ContentWidth() const {
  int width = grid_->verticalHeader()->width() + 2 * grid_->frameWidth() +
              grid_->verticalScrollBar()->sizeHint().width();
  // Starts at 1 because column 0 is the vertical header, whose width is already in the sum.
  for (int c = 1; c < kFullGridColumns; ++c) width += grid_->columnWidth(c);
  const QMargins margins = layout()->contentsMargins();
  return width + margins.left() + margins.right();
}

void ListingWindow::FitColumns() {
  const QFontMetrics metrics = grid_->fontMetrics();
  const SlotGridModel& model = grid_->Model();
  for (int c = 1; c < kFullGridColumns; ++c) {
    int widest = metrics.horizontalAdvance(model.headerData(c, Qt::Horizontal).toString());
    for (int row = 1; row < kGridRows; ++row)
      widest = std::max(widest, metrics.horizontalAdvance(model.CellText(row, c)));
    grid_->setColumnWidth(c, widest + kCellPadding);
  }
}

void ListingWindow::FitToScreen() {
  const QMargins margins = layout()->contentsMargins();
  const QSize wanted(ContentWidth(),
                     (kShownRows + 1) * grid_->verticalHeader()->defaultSectionSize() +
                         2 * grid_->frameWidth() + margins.top() + margins.bottom() +
                         grid_->horizontalScrollBar()->sizeHint().height());
  const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  if (!screen) {
    resize(wanted);
    return;
  }
  // Within the screen's free area, frame included; beside the main window where it fits.
  const QRect free = screen->availableGeometry();
  const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
  const QSize room(free.width() - frame.left() - frame.right(),
                   free.height() - frame.top() - frame.bottom());
  // At least one pixel each way, even if the frame takes up all the free area.
  const QSize size = wanted.boundedTo(room).expandedTo(QSize(1, 1));
  QPoint place = parentWidget() ? parentWidget()->frameGeometry().topRight() : free.topLeft();
  // QRect::right() is left + width - 1, hence the + 1. With a free area of 0 to 1919, no frame and
  // a width of 800, the largest x is 1120, so a main window ending at 1500 gets this one
  // overlapping it at 1120. The max keeps the upper bound from falling below the lower one, which
  // std::clamp requires.
  place.setX(std::clamp(place.x(), free.left() + frame.left(),
                        std::max(free.left() + frame.left(), free.right() + 1 - frame.right() - size.width())));
  place.setY(std::clamp(place.y(), free.top() + frame.top(),
                        std::max(free.top() + frame.top(), free.bottom() + 1 - frame.bottom() - size.height())));
  setGeometry(QRect(place, size));
}

const SlotGridModel& ListingWindow::Model() const { return grid_->Model(); }

void ListingWindow::SetRepaintPaced(bool paced) {
  grid_->SetRepaintPaced(paced);
  paced_ = paced;
  // A fit still waiting is done now, since no further refill may come after a run.
  if (!paced_ && fitTimer_.isActive()) {
    fitTimer_.stop();
    FitColumns();
  }
}

void ListingWindow::Refill(char separator) {
  separator_ = separator;
  // The separator is stored before this return, so the later showing uses the latest one.
  if (!isVisible()) {
    stale_ = true;
    return;
  }
  grid_->SetSnapshot(FullListingSnapshot(state_), separator_);
  // A running timer is not restarted; otherwise refills 100 ms apart would put the fit off for as
  // long as they kept coming.
  if (!paced_)
    FitColumns();
  else if (!fitTimer_.isActive())
    fitTimer_.start(kFitIntervalMs);
}

void ListingWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (stale_) {
    stale_ = false;
    grid_->SetSnapshot(FullListingSnapshot(state_), separator_);
  }
  FitColumns();
  if (placed_) return;
  // The first showing: as wide as the columns, within the screen.
  placed_ = true;
  // Needs the fitted columns, because the wanted width is summed from them. Later showings return
  // earlier and keep the size and place the user gave.
  FitToScreen();
}

}  // namespace orbenza
