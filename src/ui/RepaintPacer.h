#pragma once
// Limits how often a widget repaints while its content changes faster than a
// screen can show. Unpaced, every request repaints at once. Paced (during a
// run), a request repaints at once when the last repaint is at least the
// interval ago; otherwise the requests are joined into one repaint when the
// interval has passed. The content itself is always current: only the
// widget's update is deferred. A repaint that is costly (NoteRepaintCost)
// stretches the interval to kCostShare times its cost, so that however long
// a repaint takes, paced repaints take at most a fifth of the time.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

namespace orbenza {

class RepaintPacer : public QObject {
 public:
  // `repaint` schedules the widget's repaint (QWidget::update or the like).
  RepaintPacer(std::function<void()> repaint, int intervalMs, QObject* parent = nullptr);

  static constexpr int kCostShare = 5;

  void Request();
  // Milliseconds the last repaint took; paced requests then wait at least
  // kCostShare times as long after a repaint.
  void NoteRepaintCost(qint64 ms) { costMs_ = ms; }
  // Repaints now when a request is waiting.
  void Flush();
  // Switching pacing off flushes a waiting request.
  void SetPaced(bool paced);
  bool Paced() const { return paced_; }
  bool Pending() const { return pending_; }

 private:
  void Repaint();

  std::function<void()> repaint_;
  int intervalMs_;
  qint64 costMs_ = 0;
  bool paced_ = false;
  bool pending_ = false;
  QTimer timer_;
  QElapsedTimer sinceRepaint_;
};

}  // namespace orbenza
