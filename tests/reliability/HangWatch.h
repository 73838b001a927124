#pragma once
// Counts the events the application handles since the last Reset(); an event
// loop that never gets back to the test is a hang, reported with the object
// and event that keep it busy, and the test process is ended.

#include <QEvent>
#include <QObject>
#include <cstdio>
#include <cstdlib>

namespace orbenza::testing {

class HangWatch : public QObject {
 public:
  static constexpr long kLimit = 200000;
  void Reset() { events_ = 0; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (++events_ == kLimit) {
      const QObject* parent = watched->parent();
      std::fprintf(stderr, "hang: %ld events without a turn; now event %d to %s '%s' in '%s'\n",
                   events_, static_cast<int>(event->type()), watched->metaObject()->className(),
                   watched->objectName().toStdString().c_str(),
                   parent != nullptr && parent->parent() != nullptr
                       ? parent->parent()->objectName().toStdString().c_str()
                       : "");
      std::fflush(stderr);
      std::abort();
    }
    return false;
  }

 private:
  long events_ = 0;
};

}  // namespace orbenza::testing
