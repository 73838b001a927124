/*
 * Joins bursts of requests into single repaints: Request either repaints at once or arms a
 * one-shot timer, whose timeout goes through Flush to Repaint.
 */
#include "ui/RepaintPacer.h"

#include <algorithm>
#include <utility>

namespace orbenza {

RepaintPacer::RepaintPacer(std::function<void()> repaint, int intervalMs, QObject* parent)
    : QObject(parent), repaint_(std::move(repaint)), intervalMs_(intervalMs) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] { Flush(); });
}

void RepaintPacer::Request() {
  if (pending_) return;
  // With intervalMs_ 33, a cost of 20 ms gives max(33, 100) = 100 ms.
  const qint64 interval = std::max<qint64>(intervalMs_, kCostShare * costMs_);
  const qint64 elapsed = sinceRepaint_.isValid() ? sinceRepaint_.elapsed() : interval;
  if (!paced_ || elapsed >= interval) {
    Repaint();
    return;
  }
  pending_ = true;
  timer_.start(static_cast<int>(std::min<qint64>(interval - elapsed, 1 << 30)));
}

void RepaintPacer::Flush() {
  if (pending_) Repaint();
}

void RepaintPacer::SetPaced(bool paced) {
  paced_ = paced;
  if (!paced_) Flush();
}

void RepaintPacer::Repaint() {
  // Cleared before the callback, so a Request made inside it is not dropped as already pending.
  pending_ = false;
  timer_.stop();
  sinceRepaint_.restart();
  repaint_();
}

}  // namespace orbenza
