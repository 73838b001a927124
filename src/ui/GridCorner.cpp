/*
 * Takes over the painting of a table's corner button to show model cell (0, 0) there.
 * ShowCornerCell finds the button and attaches an event filter, which replaces the button's own
 * paint event; signals of the model then trigger the repaints.
 */
#include "ui/GridCorner.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QEvent>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QTableView>

namespace orbenza {
namespace {

class CornerPainter : public QObject {
 public:
  // The button is the parent, so the filter is deleted with it.
  CornerPainter(QTableView* view, QAbstractButton* corner) : QObject(corner), view_(view) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Everything but painting keeps its normal handling.
    if (event->type() != QEvent::Paint) return QObject::eventFilter(watched, event);
    auto* corner = static_cast<QAbstractButton*>(watched);
    QStyleOptionHeader option;
    option.initFrom(corner);
    option.state |= QStyle::State_Enabled | QStyle::State_Raised;
    // Painted as an enabled heading although the button itself is disabled.
    option.palette.setCurrentColorGroup(QPalette::Active);
    option.rect = corner->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.textAlignment = Qt::AlignCenter;
    // Read at each paint, so no copy of the text can go stale.
    if (const QAbstractItemModel* model = view_->model())
      option.text = model->data(model->index(0, 0)).toString();
    QStylePainter painter(corner);
    painter.drawControl(QStyle::CE_Header, option);
    // True stops the event here; otherwise the button would paint over the heading.
    return true;
  }

 private:
  QTableView* view_;
};

}  // namespace

void ShowCornerCell(QTableView* view) {
  // QTableView has no accessor for its corner button, so it is looked up as a direct child.
  auto* corner = view->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
  if (corner == nullptr) return;
  // The corner would otherwise select the whole table.
  view->setCornerButtonEnabled(false);
  corner->installEventFilter(new CornerPainter(view, corner));
  // The model must be set before this call, because a later one would not be connected.
  if (QAbstractItemModel* model = view->model()) {
    QObject::connect(model, &QAbstractItemModel::dataChanged, corner,
                     [corner] { corner->update(); });
    QObject::connect(model, &QAbstractItemModel::modelReset, corner,
                     [corner] { corner->update(); });
  }
}

}  // namespace orbenza
