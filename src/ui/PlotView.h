#pragma once
// A chart view for the plot windows: line and marker series against one x and
// one y axis, each axis linear, logarithmic (x) or with given ticks (y, for a
// symmetric logarithmic scale), and the plot position under the mouse.

#include <QChartView>
#include <QColor>
#include <QPointF>
#include <QString>
#include <vector>

#include "views/SymLogScale.h"

class QAbstractAxis;
class QAbstractSeries;
class QLineSeries;
class QScatterSeries;

namespace orbenza {

class PlotView : public QChartView {
  Q_OBJECT
 public:
  PlotView(const QString& title, const QString& xTitle, QWidget* parent = nullptr);

  QLineSeries* AddLine(const QString& name, QColor colour);
  // Round markers, filled or hollow, with their x value written beside them.
  QScatterSeries* AddMarkers(const QString& name, QColor colour, bool filled);

  // How a linear axis takes a new range: Tight, to nice numbers around it;
  // Follow, for plots that grow with a run, keeping its range as long as the
  // new one lies within it and spans at least half of what the values spanned
  // when the axis was fitted, and otherwise taking it with room to grow (the
  // x axis as much again beyond its end, the y axis a quarter of its span on
  // each side), so that the chart is laid out again only now and then (a new
  // range costs milliseconds).
  enum class Fit { Tight, Follow };
  static constexpr double kFollowRoomX = 1.0;
  static constexpr double kFollowRoomY = 0.25;

  // The x axis over [from, to]; logarithmic (base 10) when `log` (from > 0).
  void SetX(double from, double to, bool log, Fit fit = Fit::Tight);
  // A linear y axis over [low, high], widened a little, and never empty.
  void SetLinearY(double low, double high, const QString& title, Fit fit = Fit::Tight);
  // A y axis with these ticks (positions on the plot's scale) over [low, high].
  void SetTickedY(const std::vector<AxisTick>& ticks, double low, double high,
                  const QString& title);

  // How long the last paint of the plot took (ms); 0 before the first.
  double LastPaintMs() const { return lastPaintMs_; }

 signals:
  // The plot's coordinates under the mouse, while it is over the plot area.
  void MouseAt(QPointF value);

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Replace(QAbstractAxis*& current, QAbstractAxis* next, Qt::Alignment side);

  QAbstractAxis* x_ = nullptr;
  QAbstractAxis* y_ = nullptr;
  // The span of the values when the linear x and y axes were last fitted.
  double xFitted_ = 0;
  double yFitted_ = 0;
  QString xTitle_;
  double lastPaintMs_ = 0;
};

// The finite range [low, high] of the values, or nothing when none is finite.
struct PlotRange {
  double Low = 0;
  double High = 0;
  bool Any = false;
  void Include(double value);
};

}  // namespace orbenza
