#include "ui/PendingPress.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

namespace orbenza {
namespace {

class PressDropper : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) return true;
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void DropPendingPress() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  auto* dropper = new PressDropper(app);
  app->installEventFilter(dropper);
  // Removed at once when the event loop comes round again, even inside a run's
  // processing of pending events, where a deferred deletion would wait.
  QTimer::singleShot(0, dropper, [app, dropper] {
    app->removeEventFilter(dropper);
    dropper->deleteLater();
  });
}

}  // namespace orbenza
