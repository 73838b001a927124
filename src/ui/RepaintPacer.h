#pragma once
// Limits how often a widget repaints while its content changes faster than a
// screen can show. Unpaced, every request repaints at once. Paced (during a
// run), a request repaints at once when the last repaint is at least the
// interval ago; otherwise the requests are joined into one repaint when the
// interval has passed. The content itself is always current: only the
// widget's update is deferred.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

namespace orbenza {

class RepaintPacer : public QObject {
 public:
  // `repaint` schedules the widget's repaint (QWidget::update or the like).
  RepaintPacer(std::function<void()> repaint, int intervalMs, QObject* parent = nullptr);

  void Request();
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
  bool paced_ = false;
  bool pending_ = false;
  QTimer timer_;
  QElapsedTimer sinceRepaint_;
};

}  // namespace orbenza
