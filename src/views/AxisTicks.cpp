#include "views/AxisTicks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "state/NumberText.h"

namespace orbenza {
namespace {

// Plot units are the values themselves for magnitudes in [kPlainLow, kPlainHigh).
constexpr Extended kPlainLow = 1e-9L;
constexpr Extended kPlainHigh = 1e9L;
// Labels need no exponent for ticks up to magnitudes in [kBareLow, kBareHigh).
constexpr Extended kBareLow = 1e-3L;
constexpr Extended kBareHigh = 1e4L;
// A span below this part of the magnitude cannot be told apart in doubles.
constexpr double kSmallestSpan = 1e-14;

// Qt Charts' nice numbers (those of applyNiceNumbers): 1, 2 or 5 times a
// power of ten, the next one up with `ceiling`, else the nearest.
double NiceNumber(double x, bool ceiling) {
  const double z = std::pow(10.0, std::floor(std::log10(x)));
  const double q = x / z;
  if (ceiling) return z * (q <= 1 ? 1 : q <= 2 ? 2 : q <= 5 ? 5 : 10);
  return z * (q < 1.5 ? 1 : q < 3 ? 2 : q < 7 ? 5 : 10);
}

// The text of digits x 10^shift with `decimals` places (shift >= -decimals),
// exactly: "-2", "0.50", "1500".
std::string Mantissa(std::int64_t digits, int shift, int decimals) {
  if (digits == 0) return "0";
  std::string text = std::to_string(digits < 0 ? -digits : digits);
  if (shift >= 0) {
    text.append(static_cast<std::size_t>(shift), '0');
  } else {
    // digits x 10^shift = (digits x 10^(shift + decimals)) / 10^decimals.
    text.append(static_cast<std::size_t>(shift + decimals), '0');
    if (text.size() <= static_cast<std::size_t>(decimals))
      text.insert(0, static_cast<std::size_t>(decimals) + 1 - text.size(), '0');
    if (decimals > 0) text.insert(text.size() - static_cast<std::size_t>(decimals), ".");
  }
  return digits < 0 ? "-" + text : text;
}

}  // namespace

Extended PowerOfTen(int exponent) {
  // As the literal 1eN reads, without the process locale; INF beyond the range.
  return ParseExact("1e" + std::to_string(exponent), '.')
      .value_or(std::numeric_limits<Extended>::infinity());
}

int DecadeOf(Extended magnitude) {
  // The logarithm alone can miss by one at an exact power of ten.
  int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
  while (PowerOfTen(exponent) > magnitude) --exponent;
  while (PowerOfTen(exponent + 1) <= magnitude) ++exponent;
  return exponent;
}

std::string DecadeLabel(int exponent, bool negative) {
  std::string text = negative ? "-" : "";
  if (exponent >= 0 && exponent <= 3) {
    text.push_back('1');
    text.append(static_cast<std::size_t>(exponent), '0');
  } else if (exponent < 0 && exponent >= -3) {
    text.append("0.");
    text.append(static_cast<std::size_t>(-exponent - 1), '0');
    text.push_back('1');
  } else {
    text.append("1e");
    text.append(std::to_string(exponent));
  }
  return text;
}

std::string LinearAxis::ExponentText() const {
  if (LabelExponent == 0) return std::string();
  return "\u00d71e" + std::to_string(LabelExponent);
}

double LinearAxis::Plot(Extended value) const {
  if (Log) return value == 0 ? std::nan("") : static_cast<double>(std::log10(std::fabs(value)));
  if (PlotExponent == 0) return static_cast<double>(value);
  return static_cast<double>(value / PowerOfTen(PlotExponent));
}

Extended LinearAxis::Value(double plotted) const {
  if (Log) return std::pow(10.0L, static_cast<Extended>(plotted));
  if (PlotExponent == 0) return plotted;
  return static_cast<Extended>(plotted) * PowerOfTen(PlotExponent);
}

LinearAxis FitLinearAxis(Extended low, Extended high, const AxisFit& fit) {
  if (!std::isfinite(low) || !std::isfinite(high) || low > high) {
    low = 0;
    high = 1;
  }
  const bool nonNegative = low >= 0;
  const bool nonPositive = !nonNegative && high <= 0;
  const Extended largest = std::max(std::fabs(low), std::fabs(high));
  if (!(high - low > largest * kSmallestSpan)) {
    const Extended pad = largest == 0 ? 1 : largest * 0.1L;
    low -= pad;
    high += pad;
  } else {
    const Extended pad = (high - low) * fit.Pad;
    low -= pad;
    high += pad;
  }
  const Extended room = (high - low) * fit.Room;
  if (!fit.RoomAboveOnly) low -= room;
  high += room;
  if (nonNegative) low = std::max<Extended>(low, 0);
  if (nonPositive) high = std::min<Extended>(high, 0);

  LinearAxis axis;
  const Extended magnitude = std::max(std::fabs(low), std::fabs(high));
  if (!(magnitude >= kPlainLow && magnitude < kPlainHigh) && std::isfinite(magnitude))
    axis.PlotExponent = DecadeOf(magnitude);
  const double from = axis.Plot(low);
  const double to = axis.Plot(high);
  const double span = to - from;
  if (!(span > 0) || !std::isfinite(span)) {
    axis.Low = from;
    axis.High = to > from ? to : from + 1;
    return axis;
  }
  const double step = NiceNumber(NiceNumber(span, true) / std::max(1, fit.Steps), false);
  const double first = std::floor(from / step);
  const double last = std::ceil(to / step);
  axis.Low = first * step;
  axis.High = last * step;

  // The step is s x 10^j with s 1, 2 or 5 (in plot units): the ticks are the
  // whole numbers n s x 10^j, written exactly from n s.
  const int stepDecade = DecadeOf(static_cast<Extended>(step) * (1 + 1e-12L));
  const auto stepDigits =
      static_cast<std::int64_t>(std::llround(step / std::pow(10.0, stepDecade)));
  const Extended largestTick = std::max(std::fabs(first), std::fabs(last)) *
                               static_cast<Extended>(step) * PowerOfTen(axis.PlotExponent);
  const Extended bareLow = fit.ShareAlways ? 1 : kBareLow;
  const Extended bareHigh = fit.ShareAlways ? 10 : kBareHigh;
  if (largestTick > 0 && !(largestTick >= bareLow && largestTick < bareHigh))
    axis.LabelExponent = DecadeOf(largestTick * (1 + 1e-12L));
  // The step's decade in label units, and the places it needs.
  const int shift = stepDecade + axis.PlotExponent - axis.LabelExponent;
  const int decimals = shift < 0 ? -shift : 0;
  for (double n = first; n <= last; n += 1) {
    const auto index = static_cast<std::int64_t>(n);
    axis.Ticks.push_back({n * step, Mantissa(index * stepDigits, shift, decimals)});
  }
  return axis;
}

LinearAxis FitLogAxis(Extended smallest, Extended largest, int maxTicks) {
  LinearAxis axis;
  if (!(smallest > 0) || !std::isfinite(smallest)) smallest = 1;
  if (!(largest >= smallest) || !std::isfinite(largest)) largest = smallest;
  int low = DecadeOf(smallest);
  int high = DecadeOf(largest);
  if (PowerOfTen(high) < largest) ++high;
  if (high == low) ++high;
  const int limit = std::max(2, maxTicks);
  // Every decade, or every 2nd, 5th, 10th, 20th, ... of them, from a multiple
  // of the stride at or below the smallest to one at or above the largest.
  const auto down = [](int e, int stride) {
    return e >= 0 ? e / stride * stride : -((-e + stride - 1) / stride * stride);
  };
  int stride = 1;
  for (int k = 0; (-down(-high, stride) - down(low, stride)) / stride + 1 > limit; ++k)
    stride = k % 3 == 1 ? stride / 2 * 5 : stride * 2;
  high = -down(-high, stride);
  low = down(low, stride);
  axis.Low = low;
  axis.High = high;
  axis.Log = true;
  for (int e = low; e <= high; e += stride)
    axis.Ticks.push_back({static_cast<double>(e), DecadeLabel(e, false)});
  return axis;
}

}  // namespace orbenza
