#pragma once
// A chart view for the plot windows: line and marker series against one x and
// one y axis, each axis linear, logarithmic or with given ticks (y, for a
// symmetric logarithmic scale), vertical marks at chosen x, and the plot
// position under the mouse. A linear axis fits its values at any magnitude
// (views/AxisTicks.h): its labels share one exponent, shown once beside the
// axis title ("×1e-13"), and the series hold their points in the axis' plot
// units, PlotX(x) and PlotY(y).

#include <QChartView>
#include <QColor>
#include <QPointF>
#include <QString>
#include <optional>
#include <vector>

#include "state/Extended.h"
#include "views/AxisTicks.h"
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
  void SetX(Extended from, Extended to, bool log, Fit fit = Fit::Tight);
  // A linear y axis over [low, high], widened a little, and never empty; it
  // stays on the values' side of 0 when they do not cross it.
  void SetLinearY(Extended low, Extended high, const QString& title, Fit fit = Fit::Tight);
  // A y axis of log10 |y| for magnitudes from `smallest` to `largest` (> 0),
  // with ticks at decades.
  void SetLogY(Extended smallest, Extended largest, const QString& title);
  // A y axis with these ticks (positions on the plot's scale) over [low, high].
  void SetTickedY(const std::vector<AxisTick>& ticks, double low, double high,
                  const QString& title);

  // A value as the series hold it on the current axes (NaN: not shown).
  double PlotX(Extended x) const { return xFit_.Plot(x); }
  double PlotY(Extended y) const { return yFit_.Plot(y); }
  // Vertical dashed lines across the plot at these x (the values, not plot units).
  void SetMarks(const std::vector<Extended>& xs);
  // The x axis' title (the one given at construction until then).
  void SetXTitle(const QString& title);
  // A shorter title, shown when the plot is too narrow for its own.
  void SetShortTitle(const QString& title);
  // No legend (by default it shows below the plot where it fits whole).
  void HideLegend();
  // The shared exponent of an axis' labels ("×1e-13"), or "".
  QString XExponentText() const;
  QString YExponentText() const;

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
  // The category axis that shows `fit` (made when the axis is of another kind).
  void ShowFit(QAbstractAxis*& current, const LinearAxis& fit, Qt::Alignment side,
               const QString& title);
  void UpdateMarks();
  // After each layout: as many ticks as the plot has room for, and titles and
  // the legend only where they fit whole.
  void FitToPlotArea();
  // An axis title of `words` and the shared exponent, as much as its side of
  // the plot holds: the whole, the exponent alone, or nothing.
  QString AxisTitle(const QString& words, const LinearAxis& fit, Qt::Orientation orientation) const;

  // What a linear axis was last asked to show, to fit it again to new room.
  struct Request {
    Extended Low = 0;
    Extended High = 1;
    AxisFit Widen;
    QString Title;
    // The first of the tick choices (4, 2, 1 steps, 1 with a shared exponent)
    // to try: raised while a layout cuts labels short.
    int Shortest = 0;
  };
  std::optional<Request> xRequest_;
  std::optional<Request> yRequest_;
  QString title_;
  QString shortTitle_;
  bool legendWanted_ = true;
  bool compact_ = false;
  double legendCutAt_ = 0;            // the plot width at which the legend was last cut
  qreal spacious_[4] = {0, 0, 0, 0};  // the chart layout's margins when not compact
  bool fitting_ = false;
  bool fitPending_ = false;

  QAbstractAxis* x_ = nullptr;
  QAbstractAxis* y_ = nullptr;
  // What the axes show; plot units of the series.
  LinearAxis xFit_;
  LinearAxis yFit_;
  // The span of the values when the linear x and y axes were last fitted.
  Extended xFitted_ = 0;
  Extended yFitted_ = 0;
  QString xTitle_;
  std::vector<Extended> marks_;
  std::vector<QLineSeries*> markLines_;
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
