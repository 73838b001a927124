/*
 * Joins repaint requests: Request repaints at once or starts a single-shot timer, and the timer,
 * Flush and the end of pacing all lead to Repaint, which resets the flag, timer and clock.
 */
#include "ui/RepaintPacer.h"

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
  // Before the first repaint a full interval counts as elapsed. With an interval of 40 and 15
  // elapsed, the timer gets 25.
  const qint64 elapsed = sinceRepaint_.isValid() ? sinceRepaint_.elapsed() : intervalMs_;
  if (!paced_ || elapsed >= intervalMs_) {
    Repaint();
    return;
  }
  pending_ = true;
  timer_.start(static_cast<int>(intervalMs_ - elapsed));
}

void RepaintPacer::Flush() {
  if (pending_) Repaint();
}

void RepaintPacer::SetPaced(bool paced) {
  paced_ = paced;
  if (!paced_) Flush();
}

void RepaintPacer::Repaint() {
  pending_ = false;
  timer_.stop();
  sinceRepaint_.restart();
  repaint_();
}

}  // namespace orbenza
