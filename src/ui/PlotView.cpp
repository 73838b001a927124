#include "ui/PlotView.h"

#include <QCategoryAxis>
#include <QChart>
#include <QElapsedTimer>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMouseEvent>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace orbenza {

PlotView::PlotView(const QString& title, const QString& xTitle, QWidget* parent)
    : QChartView(parent), xTitle_(xTitle) {
  auto* plot = new QChart;
  plot->setTitle(title);
  plot->legend()->setAlignment(Qt::AlignBottom);
  plot->setMargins(QMargins(4, 4, 4, 4));
  setChart(plot);
  setRenderHint(QPainter::Antialiasing);
  setMouseTracking(true);
  SetX(0, 1, false);
  SetLinearY(0, 1, QString());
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

// Qt Charts' nice numbers (those of applyNiceNumbers): 1, 2 or 5 times a
// power of ten, the next one up with `ceiling`, else the nearest.
double NiceNumber(double x, bool ceiling) {
  const double z = std::pow(10.0, std::floor(std::log10(x)));
  const double q = x / z;
  if (ceiling) return z * (q <= 1 ? 1 : q <= 2 ? 2 : q <= 5 ? 5 : 10);
  return z * (q < 1.5 ? 1 : q < 3 ? 2 : q < 7 ? 5 : 10);
}

// Gives `axis` [low, high] widened to whole nice steps of about a quarter of
// its span, with a tick on each step: the range and ticks of setRange and
// applyNiceNumbers, which change the range twice (each lays the chart out
// again), in one change of the range, and of the tick count when it differs.
void SetNiceRange(QValueAxis& axis, double low, double high) {
  const double span = high - low;
  if (!(span > 0) || !std::isfinite(span)) {
    axis.setRange(low, high);
    return;
  }
  const double step = NiceNumber(NiceNumber(span, true) / 4, false);
  const double steps[2] = {std::floor(low / step), std::ceil(high / step)};
  const int ticks = static_cast<int>(steps[1] - steps[0]) + 1;
  if (axis.tickCount() != ticks) axis.setTickCount(ticks);
  axis.setRange(steps[0] * step, steps[1] * step);
}

// Whether `axis` keeps its range for [low, high] under `fit`: the values lie
// within it and span at least half of what they spanned when it was fitted
// (`fitted`). Nice numbers and the room to grow make the axis itself wider.
bool Keeps(const QValueAxis& axis, double low, double high, PlotView::Fit fit, double fitted) {
  if (fit != PlotView::Fit::Follow) return false;
  return low >= axis.min() && high <= axis.max() && high - low >= fitted / 2;
}

}  // namespace

void PlotView::SetX(double from, double to, bool log, Fit fit) {
  if (!(to > from)) to = from + 1;
  if (log && from > 0) {
    auto* axis = new QLogValueAxis;
    axis->setBase(10);
    axis->setLabelFormat("%g");
    axis->setMinorTickCount(8);
    axis->setRange(from, to);
    axis->setTitleText(xTitle_);
    Replace(x_, axis, Qt::AlignBottom);
    return;
  }
  // A linear axis is kept and given its new range: plots that follow a run
  // change it several times a second.
  auto* axis = x_ && x_->type() == QAbstractAxis::AxisTypeValue ? static_cast<QValueAxis*>(x_)
                                                                : nullptr;
  if (!axis) {
    axis = new QValueAxis;
    axis->setLabelFormat("%g");
    axis->setTitleText(xTitle_);
    Replace(x_, axis, Qt::AlignBottom);
  } else if (Keeps(*axis, from, to, fit, xFitted_)) {
    return;
  }
  xFitted_ = to - from;
  if (fit == Fit::Follow) to += (to - from) * kFollowRoomX;
  SetNiceRange(*axis, from, to);
}

void PlotView::SetLinearY(double low, double high, const QString& title, Fit fit) {
  if (!(high > low)) {
    const double pad = low == 0 ? 1 : std::fabs(low) * 0.1;
    low -= pad;
    high += pad;
  } else {
    const double pad = (high - low) * 0.05;
    low -= pad;
    high += pad;
  }
  // The room to grow is added only when the range changes (below).
  const double room = fit == Fit::Follow ? (high - low) * kFollowRoomY : 0;
  // A category axis is a value axis too, but one with its own labels.
  auto* axis = y_ && y_->type() == QAbstractAxis::AxisTypeValue ? static_cast<QValueAxis*>(y_)
                                                                : nullptr;
  if (!axis) {
    axis = new QValueAxis;
    Replace(y_, axis, Qt::AlignLeft);
  } else if (Keeps(*axis, low, high, fit, yFitted_)) {
    if (axis->titleText() != title) axis->setTitleText(title);
    return;
  }
  yFitted_ = high - low;
  low -= room;
  high += room;
  SetNiceRange(*axis, low, high);
  // Enough digits that neighbouring labels differ, also for a small change of a large value.
  const double magnitude = std::max(std::fabs(low), std::fabs(high));
  const double spread = std::log10(magnitude / (high - low));
  const int digits =
      std::isfinite(spread) ? std::clamp(static_cast<int>(std::ceil(spread)) + 2, 4, 15) : 4;
  const QString format = QString("%.%1g").arg(digits);
  if (axis->labelFormat() != format) axis->setLabelFormat(format);
  if (axis->titleText() != title) axis->setTitleText(title);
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
  Replace(y_, axis, Qt::AlignLeft);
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
  emit MouseAt(chart()->mapToValue(inChart));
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
