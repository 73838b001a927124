#include "ui/PlotView.h"

#include <QCategoryAxis>
#include <QChart>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMouseEvent>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace orbenza {
namespace {

// What a legend entry takes beside its text: the marker and the spacing (pixels).
constexpr double kMarkerRoom = 24;

}  // namespace

PlotView::PlotView(const QString& title, const QString& xTitle, QWidget* parent)
    : QChartView(parent), title_(title), xTitle_(xTitle) {
  auto* plot = new QChart;
  plot->setTitle(title);
  plot->legend()->setAlignment(Qt::AlignBottom);
  plot->setMargins(QMargins(4, 4, 4, 4));
  setChart(plot);
  setRenderHint(QPainter::Antialiasing);
  setMouseTracking(true);
  SetX(0, 1, false);
  SetLinearY(0, 1, QString());
  // After the layout that changed the plot area: a change made here lays the chart out again.
  connect(
      plot, &QChart::plotAreaChanged, this, [this] { FitToPlotArea(); }, Qt::QueuedConnection);
}

void PlotView::SetShortTitle(const QString& title) { shortTitle_ = title; }

void PlotView::SetXTitle(const QString& title) {
  if (title == xTitle_) return;
  xTitle_ = title;
  if (!xRequest_) {
    x_->setTitleText(title);
    return;
  }
  xRequest_->Title = title;
  x_->setTitleText(AxisTitle(title, xFit_, Qt::Horizontal));
}

void PlotView::HideLegend() {
  legendWanted_ = false;
  chart()->legend()->hide();
}

QLineSeries* PlotView::AddLine(const QString& name, QColor colour) {
  auto* series = new QLineSeries;
  series->setName(name);
  series->setPen(QPen(colour, 1.5));
  chart()->addSeries(series);
  series->attachAxis(x_);
  series->attachAxis(y_);
  return series;
}

QScatterSeries* PlotView::AddMarkers(const QString& name, QColor colour, bool filled) {
  auto* series = new QScatterSeries;
  series->setName(name);
  series->setMarkerShape(QScatterSeries::MarkerShapeCircle);
  series->setMarkerSize(9);
  series->setPen(QPen(colour, 2));
  series->setBrush(filled ? QBrush(colour) : QBrush(Qt::white));
  series->setPointLabelsFormat("@xPoint");
  series->setPointLabelsVisible(true);
  series->setPointLabelsClipping(false);
  chart()->addSeries(series);
  series->attachAxis(x_);
  series->attachAxis(y_);
  return series;
}

void PlotView::Replace(QAbstractAxis*& current, QAbstractAxis* next, Qt::Alignment side) {
  if (current) {
    chart()->removeAxis(current);
    delete current;
  }
  current = next;
  chart()->addAxis(next, side);
  for (QAbstractSeries* series : chart()->series()) series->attachAxis(next);
}

namespace {

// The part of the span added on each side of a linear y axis.
constexpr double kPadY = 0.05;
// The space a chart leaves on each side of a tick label's text (pixels): its
// padding and the margin of the text item.
constexpr double kLabelPadding = 9;
// A plot smaller than this is drawn compact (pixels).
constexpr int kCompactHeight = 150;
constexpr int kCompactWidth = 190;

// Whether an axis showing [axisLow, axisHigh] keeps its range for the values
// [low, high] under `fit`: they lie within it and their `span` is at least half
// of what it was when the axis was fitted (`fitted`). Nice numbers and the
// room to grow make the axis itself wider.
bool Keeps(Extended axisLow, Extended axisHigh, Extended low, Extended high, Extended span,
           PlotView::Fit fit, Extended fitted) {
  if (fit != PlotView::Fit::Follow) return false;
  return low >= axisLow && high <= axisHigh && span >= fitted / 2;
}

// What a linear y axis spans for the values [low, high] before nice numbers
// and the room to grow: the span padded, or for a single value a fifth of it
// (2 for 0), as FitLinearAxis widens it.
Extended PaddedSpan(Extended low, Extended high) {
  if (high > low) return (high - low) * (1 + 2 * kPadY);
  const Extended magnitude = std::max(std::fabs(low), std::fabs(high));
  return magnitude == 0 ? 2 : magnitude * 0.2L;
}

QString Titled(const QString& title, const LinearAxis& fit) {
  const QString exponent = QString::fromStdString(fit.ExponentText());
  if (exponent.isEmpty()) return title;
  return title.isEmpty() ? exponent : title + "  " + exponent;
}

}  // namespace

void PlotView::ShowFit(QAbstractAxis*& current, const LinearAxis& fit, Qt::Alignment side,
                       const QString& title) {
  // A linear axis is kept and given its new ticks and range: plots that follow
  // a run change them several times a second.
  auto* axis = current && current->type() == QAbstractAxis::AxisTypeCategory
                   ? static_cast<QCategoryAxis*>(current)
                   : nullptr;
  if (!axis) {
    axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    Replace(current, axis, side);
  }
  const QStringList old = axis->categoriesLabels();
  for (auto label = old.rbegin(); label != old.rend(); ++label) axis->remove(*label);
  axis->setStartValue(fit.Low);
  for (const AxisTick& tick : fit.Ticks)
    axis->append(QString::fromStdString(tick.Label), tick.Position);
  const int ticks = static_cast<int>(fit.Ticks.size());
  if (ticks >= 2 && axis->tickCount() != ticks) axis->setTickCount(ticks);
  // One change of the range: each lays the chart out again.
  axis->setRange(fit.Low, fit.High);
  const QString text =
      AxisTitle(title, fit, side == Qt::AlignBottom ? Qt::Horizontal : Qt::Vertical);
  if (axis->titleText() != text) axis->setTitleText(text);
  // New labels may need another number of ticks for the room there is.
  if (!fitting_ && !fitPending_) {
    fitPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          fitPending_ = false;
          FitToPlotArea();
        },
        Qt::QueuedConnection);
  }
}

QString PlotView::AxisTitle(const QString& words, const LinearAxis& fit,
                            Qt::Orientation orientation) const {
  QString text = compact_ && orientation == Qt::Horizontal
                     ? QString::fromStdString(fit.ExponentText())
                     : Titled(words, fit);
  const QRectF area = chart()->plotArea();
  const double room = orientation == Qt::Horizontal ? area.width() : area.height();
  if (room <= 0) return text;
  // A title that does not fit gives way to the exponent alone, or to nothing.
  const QFontMetricsF metrics((orientation == Qt::Horizontal ? x_ : y_)->titleFont());
  if (metrics.horizontalAdvance(text) > room) text = QString::fromStdString(fit.ExponentText());
  if (metrics.horizontalAdvance(text) > room) text.clear();
  return text;
}

void PlotView::SetX(Extended from, Extended to, bool log, Fit fit) {
  if (!(to > from)) to = from + 1;
  if (log && from > 0) {
    auto* axis = new QLogValueAxis;
    axis->setBase(10);
    axis->setLabelFormat("%g");
    axis->setMinorTickCount(8);
    axis->setRange(static_cast<double>(from), static_cast<double>(to));
    axis->setTitleText(xTitle_);
    xFit_ = LinearAxis{};
    xRequest_.reset();
    Replace(x_, axis, Qt::AlignBottom);
    UpdateMarks();
    return;
  }
  if (x_ && x_->type() == QAbstractAxis::AxisTypeCategory &&
      Keeps(xFit_.Value(xFit_.Low), xFit_.Value(xFit_.High), from, to, to - from, fit, xFitted_))
    return;
  xFitted_ = to - from;
  AxisFit widen{0, fit == Fit::Follow ? kFollowRoomX : 0, true};
  if (xRequest_) {
    widen.Steps = xRequest_->Widen.Steps;
    widen.ShareAlways = xRequest_->Widen.ShareAlways;
  }
  xRequest_ = Request{from, to, widen, xTitle_, xRequest_ ? xRequest_->Shortest : 0};
  xFit_ = FitLinearAxis(from, to, widen);
  ShowFit(x_, xFit_, Qt::AlignBottom, xTitle_);
  UpdateMarks();
}

void PlotView::SetLinearY(Extended low, Extended high, const QString& title, Fit fit) {
  if (y_ && y_->type() == QAbstractAxis::AxisTypeCategory && !yFit_.Log &&
      Keeps(yFit_.Value(yFit_.Low), yFit_.Value(yFit_.High), low, high, PaddedSpan(low, high), fit,
            yFitted_)) {
    const QString text = AxisTitle(title, yFit_, Qt::Vertical);
    if (y_->titleText() != text) y_->setTitleText(text);
    return;
  }
  yFitted_ = PaddedSpan(low, high);
  AxisFit widen{kPadY, fit == Fit::Follow ? kFollowRoomY : 0, false};
  if (yRequest_) {
    widen.Steps = yRequest_->Widen.Steps;
    widen.ShareAlways = yRequest_->Widen.ShareAlways;
  }
  yRequest_ = Request{low, high, widen, title, yRequest_ ? yRequest_->Shortest : 0};
  yFit_ = FitLinearAxis(low, high, widen);
  ShowFit(y_, yFit_, Qt::AlignLeft, title);
  UpdateMarks();
}

void PlotView::SetLogY(Extended smallest, Extended largest, const QString& title) {
  yFit_ = FitLogAxis(smallest, largest);
  yFitted_ = 0;
  yRequest_.reset();
  ShowFit(y_, yFit_, Qt::AlignLeft, title);
  UpdateMarks();
}

QString PlotView::XExponentText() const { return QString::fromStdString(xFit_.ExponentText()); }
QString PlotView::YExponentText() const { return QString::fromStdString(yFit_.ExponentText()); }

void PlotView::SetMarks(const std::vector<Extended>& xs) {
  if (xs == marks_) return;
  marks_ = xs;
  UpdateMarks();
}

void PlotView::UpdateMarks() {
  while (markLines_.size() < marks_.size()) {
    auto* line = new QLineSeries;
    line->setName("new segment");
    QPen pen(QColor(96, 96, 96), 1, Qt::DashLine);
    line->setPen(pen);
    chart()->addSeries(line);
    line->attachAxis(x_);
    line->attachAxis(y_);
    for (QLegendMarker* marker : chart()->legend()->markers(line)) marker->setVisible(false);
    markLines_.push_back(line);
  }
  for (std::size_t k = 0; k < markLines_.size(); ++k) {
    QList<QPointF> points;
    if (k < marks_.size()) {
      const double x = xFit_.Plot(marks_[k]);
      points = {{x, yFit_.Low}, {x, yFit_.High}};
    }
    if (markLines_[k]->points() != points) markLines_[k]->replace(points);
  }
}

void PlotView::SetTickedY(const std::vector<AxisTick>& ticks, double low, double high,
                          const QString& title) {
  auto* axis = new QCategoryAxis;
  axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  std::vector<AxisTick> ordered = ticks;
  std::sort(ordered.begin(), ordered.end(),
            [](const AxisTick& a, const AxisTick& b) { return a.Position < b.Position; });
  for (const AxisTick& tick : ordered)
    axis->append(QString::fromStdString(tick.Label), tick.Position);
  const double pad = high > low ? (high - low) * 0.05 : 1;
  axis->setRange(low - pad, high + pad);
  axis->setTitleText(title);
  yFit_ = LinearAxis{};
  yRequest_.reset();
  Replace(y_, axis, Qt::AlignLeft);
  UpdateMarks();
}

void PlotView::FitToPlotArea() {
  const QRectF area = chart()->plotArea();
  if (fitting_ || area.width() <= 0 || area.height() <= 0) return;
  fitting_ = true;
  // A small plot leaves out its margins, its legend and the x axis' title
  // (all but the exponent) to give the labels room.
  // Decided on the view's size, which the compact look leaves as it is.
  const bool compact = height() < kCompactHeight || width() < kCompactWidth;
  // The last x label stands half beyond the plot: room for a long one on the right.
  const QString lastLabel =
      xFit_.Ticks.empty() ? QString() : QString::fromStdString(xFit_.Ticks.back().Label);
  const int edge = compact ? 0 : 4;
  const int right = std::max(
      edge, static_cast<int>(
                std::ceil(QFontMetricsF(x_->labelsFont()).horizontalAdvance(lastLabel) / 2)) +
                3);
  // The y axis title keeps its own padding: no margin on the left.
  const QMargins margins(0, edge, right, edge);
  if (chart()->margins() != margins) {
    chart()->setMargins(margins);
    legendCutAt_ = 0;  // the legend is given another try in its new room
  }
  if (compact != compact_) {
    compact_ = compact;
    chart()->setBackgroundRoundness(compact ? 0 : 4);
    if (QGraphicsLayout* layout = chart()->layout()) {
      if (compact)
        layout->getContentsMargins(&spacious_[0], &spacious_[1], &spacious_[2], &spacious_[3]);
      if (compact)
        layout->setContentsMargins(0, 0, 0, 0);
      else
        layout->setContentsMargins(spacious_[0], spacious_[1], spacious_[2], spacious_[3]);
    }
  }
  // As many nice steps (4, 2 or 1) as leave each label its whole room: a chart
  // gives a label the axis' length shared among the ticks and one more, less
  // padding on both sides, and cuts it short beyond that.
  // Labels the last layout still cut short, below the plot (x) or beside it (y):
  // the axis takes fewer ticks than measured.
  QLegend* legend = chart()->legend();
  const auto inLegend = [legend](const QGraphicsItem* item) {
    for (; item; item = item->parentItem())
      if (item == legend) return true;
    return false;
  };
  const auto cut = [this, &area, &inLegend](bool below) {
    for (QGraphicsItem* item : scene()->items()) {
      auto* text = qgraphicsitem_cast<QGraphicsTextItem*>(item);
      if (!text || !text->isVisible() || !text->toPlainText().endsWith("...") || inLegend(text))
        continue;
      const QPointF at = chart()->mapFromScene(text->sceneBoundingRect().center());
      if (below ? at.y() > area.bottom() : at.x() < area.left()) return true;
    }
    return false;
  };
  // A legend that the last layout cut short stays hidden until the plot is wider.
  if (legend->isVisible()) {
    for (QGraphicsItem* item : scene()->items()) {
      auto* text = qgraphicsitem_cast<QGraphicsTextItem*>(item);
      if (text && text->isVisible() && inLegend(text) && text->toPlainText().endsWith("..."))
        legendCutAt_ = chart()->size().width();
    }
  }
  if (xRequest_ && cut(true)) xRequest_->Shortest = std::min(3, xRequest_->Shortest + 1);
  if (yRequest_ && cut(false)) yRequest_->Shortest = std::min(3, yRequest_->Shortest + 1);
  const auto refit = [this](std::optional<Request>& request, QAbstractAxis* axis, LinearAxis& fit,
                            double length, bool across) {
    if (!request) return false;
    const QFontMetricsF metrics(axis->labelsFont());
    LinearAxis chosen;
    // 4, 2 and 1 steps, then 1 with the exponent shared by short labels.
    const std::pair<int, bool> tries[] = {{4, false}, {2, false}, {1, false}, {1, true}};
    AxisFit widen = request->Widen;
    for (int t = request->Shortest; t < 4; ++t) {
      const auto& [steps, share] = tries[t];
      widen.Steps = steps;
      widen.ShareAlways = share;
      chosen = FitLinearAxis(request->Low, request->High, widen);
      double widest = 0;
      for (const AxisTick& tick : chosen.Ticks)
        widest =
            std::max(widest, across ? metrics.horizontalAdvance(QString::fromStdString(tick.Label))
                                    : metrics.height());
      const double room = length / static_cast<double>(chosen.Ticks.size() + 1) - 2 * kLabelPadding;
      if (widest <= room) break;
    }
    if (request->Widen.Steps == widen.Steps && request->Widen.ShareAlways == widen.ShareAlways)
      return false;
    request->Widen = widen;
    fit = chosen;
    return true;
  };
  if (refit(xRequest_, x_, xFit_, area.width(), true)) {
    ShowFit(x_, xFit_, Qt::AlignBottom, xRequest_->Title);
    UpdateMarks();
  }
  if (refit(yRequest_, y_, yFit_, area.height(), false)) {
    ShowFit(y_, yFit_, Qt::AlignLeft, yRequest_->Title);
    UpdateMarks();
  }
  if (xRequest_) {
    const QString text = AxisTitle(xRequest_->Title, xFit_, Qt::Horizontal);
    if (x_->titleText() != text) x_->setTitleText(text);
  }
  if (yRequest_) {
    const QString text = AxisTitle(yRequest_->Title, yFit_, Qt::Vertical);
    if (y_->titleText() != text) y_->setTitleText(text);
  }
  // Qt keeps some room beside a title and the legend.
  const double width = chart()->size().width() - 30;
  const QFontMetricsF titleMetrics(chart()->titleFont());
  const QString title = titleMetrics.horizontalAdvance(title_) <= width || shortTitle_.isEmpty()
                            ? title_
                            : shortTitle_;
  if (chart()->title() != title) chart()->setTitle(title);
  // The legend shows whole or not at all.
  if (legendWanted_) {
    const QFontMetricsF metrics(legend->font());
    double needed = 0;
    for (QLegendMarker* marker : legend->markers())
      if (marker->isVisible()) needed += metrics.horizontalAdvance(marker->label()) + kMarkerRoom;
    // A first guess; a legend that the layout still cuts is found above.
    const bool fits =
        needed <= chart()->size().width() && !compact_ && chart()->size().width() > legendCutAt_;
    if (legend->isVisible() != fits) legend->setVisible(fits);
  }
  fitting_ = false;
}

void PlotView::paintEvent(QPaintEvent* event) {
  QElapsedTimer clock;
  clock.start();
  QChartView::paintEvent(event);
  lastPaintMs_ = static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

void PlotView::mouseMoveEvent(QMouseEvent* event) {
  QChartView::mouseMoveEvent(event);
  const QPointF scene = mapToScene(event->position().toPoint());
  const QPointF inChart = chart()->mapFromScene(scene);
  if (!chart()->plotArea().contains(inChart)) return;
  const QPointF plotted = chart()->mapToValue(inChart);
  emit MouseAt(QPointF(static_cast<double>(xFit_.Value(plotted.x())),
                       static_cast<double>(yFit_.Value(plotted.y()))));
}

void PlotRange::Include(double value) {
  if (!std::isfinite(value)) return;
  if (!Any) {
    Low = High = value;
    Any = true;
    return;
  }
  if (value < Low) Low = value;
  if (value > High) High = value;
}

}  // namespace orbenza
