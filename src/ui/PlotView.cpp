#include "ui/PlotView.h"

#include <QCategoryAxis>
#include <QChart>
#include <QElapsedTimer>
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

// The part of the span added on each side of a linear y axis.
constexpr double kPadY = 0.05;

// Whether an axis showing [axisLow, axisHigh] keeps its range for [low, high]
// under `fit`: the values lie within it and span at least half of what they
// spanned when it was fitted (`fitted`). Nice numbers and the room to grow
// make the axis itself wider.
bool Keeps(Extended axisLow, Extended axisHigh, Extended low, Extended high, PlotView::Fit fit,
           Extended fitted) {
  if (fit != PlotView::Fit::Follow) return false;
  return low >= axisLow && high <= axisHigh && high - low >= fitted / 2;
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
  const QString text = Titled(title, fit);
  if (axis->titleText() != text) axis->setTitleText(text);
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
    Replace(x_, axis, Qt::AlignBottom);
    UpdateMarks();
    return;
  }
  if (x_ && x_->type() == QAbstractAxis::AxisTypeCategory &&
      Keeps(xFit_.Value(xFit_.Low), xFit_.Value(xFit_.High), from, to, fit, xFitted_))
    return;
  xFitted_ = to - from;
  const AxisFit widen{0, fit == Fit::Follow ? kFollowRoomX : 0, true};
  xFit_ = FitLinearAxis(from, to, widen);
  ShowFit(x_, xFit_, Qt::AlignBottom, xTitle_);
  UpdateMarks();
}

void PlotView::SetLinearY(Extended low, Extended high, const QString& title, Fit fit) {
  if (y_ && y_->type() == QAbstractAxis::AxisTypeCategory && !yFit_.Log &&
      Keeps(yFit_.Value(yFit_.Low), yFit_.Value(yFit_.High), low, high, fit, yFitted_)) {
    const QString text = Titled(title, yFit_);
    if (y_->titleText() != text) y_->setTitleText(text);
    return;
  }
  yFitted_ = high - low;
  yFit_ = FitLinearAxis(low, high, {kPadY, fit == Fit::Follow ? kFollowRoomY : 0, false});
  ShowFit(y_, yFit_, Qt::AlignLeft, title);
  UpdateMarks();
}

void PlotView::SetLogY(Extended smallest, Extended largest, const QString& title) {
  yFit_ = FitLogAxis(smallest, largest);
  yFitted_ = 0;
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
  Replace(y_, axis, Qt::AlignLeft);
  UpdateMarks();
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
