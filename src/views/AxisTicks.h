#pragma once
// The ticks of a plot's linear axis at any magnitude, from 1e-300 to 1e300 and
// beyond in extended precision: Qt's nice numbers (1, 2 or 5 times a power of
// ten, about four steps over the span), labelled with one exponent that all
// labels of the axis share ("-2", "0", "2.5" with "×1e-13" once), and zero
// labelled "0".
//
// A plot holds its points as doubles, and a chart cannot tell apart ranges far
// below 1e-9 or far above 1e9 from their neighbours; such an axis is drawn in
// plot units, value / 10^PlotExponent, so that what the chart holds is of
// moderate size. Between those bounds the plot units are the values themselves.

#include <string>
#include <vector>

#include "state/Extended.h"
#include "views/SymLogScale.h"

namespace orbenza {

// How an axis is widened beyond its values.
struct AxisFit {
  // Each side a part of the span (0.05: 5%), and further a part of the span
  // (the room to grow) on each side or, for Above, only past the end.
  double Pad = 0;
  double Room = 0;
  bool RoomAboveOnly = false;
  // About this many nice steps over the span (Qt's own choice is 4).
  int Steps = 4;
  // Labels share an exponent whenever it shortens them (ticks beyond [1, 10)),
  // not only beyond [1e-3, 1e4): for a plot with little room.
  bool ShareAlways = false;
};

struct LinearAxis {
  // Plot units: value / 10^PlotExponent. 0 inside [1e-9, 1e9].
  int PlotExponent = 0;
  // The shared exponent of the labels: a label times 10^LabelExponent is the
  // value at its tick. 0 when the ticks lie within [1e-3, 1e4).
  int LabelExponent = 0;
  // The axis range, in plot units.
  double Low = 0;
  double High = 1;
  // Positions in plot units, labels as mantissas ("0" for zero), in order.
  std::vector<AxisTick> Ticks;
  // A logarithmic axis (FitLogAxis): plot units are log10 |value|.
  bool Log = false;

  // "×1e-13", or "" when LabelExponent is 0.
  std::string ExponentText() const;
  // A value in plot units (NaN stays NaN; beyond the double range an infinity;
  // on a logarithmic axis 0 gives NaN, which a plot leaves out).
  double Plot(Extended value) const;
  // The value at a position in plot units.
  Extended Value(double plotted) const;
};

// The axis for values from `low` to `high` (finite, low <= high; NaN or an
// infinity gives the axis of [0, 1]). A single value stands in a span of a
// tenth of itself on each side (of 1 when it is 0). The range is widened by
// `fit` and then to whole nice steps, never past 0 when the values do not
// cross it: values >= 0 keep the axis at or above 0, values <= 0 at or below.
LinearAxis FitLinearAxis(Extended low, Extended high, const AxisFit& fit = {});

// The axis of log10 |value| for magnitudes from `smallest` to `largest` (> 0):
// positions are decades, ticks at every decade (or every 2nd, 5th, 10th, ...
// so that at most `maxTicks` are shown), labelled "1e-16", "0.01", "1", "100".
LinearAxis FitLogAxis(Extended smallest, Extended largest, int maxTicks = 6);

// 10^exponent rounded to the nearest extended value, as the literal 1eN reads.
Extended PowerOfTen(int exponent);
// The decade of a magnitude (> 0, finite): the largest e with 10^e <= magnitude.
int DecadeOf(Extended magnitude);
// The label of +/-10^exponent: "1", "100", "0.001" within three decades of 1,
// "1e-16" and "1e4" beyond.
std::string DecadeLabel(int exponent, bool negative);

}  // namespace orbenza
