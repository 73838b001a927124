#pragma once
// Where the program's tooltips stood on the screen. When a tooltip closes, a
// window system that does not composite sends the window under it an expose,
// although nothing but the program's own tooltip went away; a window that
// refreshes itself from the state when it is uncovered asks here, so that a
// tooltip over its grid does not throw away what was typed into its boxes.

#include <QObject>
#include <QRegion>

namespace orbenza {

class ToolTipTrace : public QObject {
 public:
  using QObject::QObject;

  // Starts and stops following the application's tooltips (while the window
  // that asks is on the screen); stopping forgets where they were.
  void Follow(bool on);
  // True when `globalArea`, in screen coordinates, lies wholly where the last
  // tooltip stood since it was shown, its moves included.
  bool OnlyUnderTheLastTip(const QRegion& globalArea) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool following_ = false;
  QRegion trace_;
};

}  // namespace orbenza
