#include "ui/support/RealFileDialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QExposeEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

namespace orbenza::testing {
namespace {

constexpr int kTickMs = 10;
// About five seconds before an unanswered dialog is rejected.
constexpr int kGiveUpTicks = 500;
// How long to wait for the dialog's folder listing when no signal says it is done.
constexpr int kListingTicks = 50;
const QString kNameBox = QStringLiteral("fileNameEdit");

}  // namespace

std::optional<QString> RealFileDialogPrompts::OpenFileName(QWidget* parent) {
  ++OpenCalls;
  return files_.OpenFileName(parent);
}

std::optional<QString> RealFileDialogPrompts::SaveFileName(QWidget* parent,
                                                           const QString& initialName) {
  ++SaveCalls;
  SaveInitialNames << initialName;
  return files_.SaveFileName(parent, initialName);
}

std::optional<QString> RealFileDialogPrompts::ExportFileName(QWidget* parent,
                                                             const QString& filter,
                                                             const QString& suffix) {
  ExportFilters << filter;
  return files_.ExportFileName(parent, filter, suffix);
}

std::optional<PictureRequest> RealFileDialogPrompts::ExportPicture(QWidget* parent,
                                                                   QSize onScreen) {
  OnScreenSizes << onScreen;
  return outputs_.ExportPicture(parent, onScreen);
}

FileDialogAnswer::FileDialogAnswer(QString name) : name_(std::move(name)) {
  timer_.setInterval(kTickMs);
  connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
  timer_.start();
}

void FileDialogAnswer::Tick() {
  QWidget* modal = QApplication::activeModalWidget();
  if (++ticks_ > kGiveUpTicks) {
    timer_.stop();
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    return;
  }
  if (!found_) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (!dialog || !dialog->isVisible() || !dialog->findChild<QLineEdit*>(kNameBox)) return;
    dialog_ = dialog;
    found_ = true;
    foundAt_ = ticks_;
    // The dialog fills its name box itself once it has listed its folder.
    if (auto* model = dialog->findChild<QFileSystemModel*>())
      connect(model, &QFileSystemModel::directoryLoaded, this, [this] { listed_ = true; });
    if (name_.isEmpty()) {
      typed_ = true;
      timer_.stop();
      QTest::keyClick(dialog->findChild<QLineEdit*>(kNameBox), Qt::Key_Escape);
    }
    return;
  }
  if (!accepted_) {
    if (!dialog_ || !dialog_->isVisible()) return;
    if (!listed_ && ticks_ - foundAt_ < kListingTicks) return;
    auto* box = dialog_->findChild<QLineEdit*>(kNameBox);
    if (box->text() != name_) {
      // Typed (again, when the dialog's completion changed what was typed).
      box->setFocus(Qt::OtherFocusReason);
      box->clear();
      QTest::keyClicks(box, name_);
      if (!typed_) Uncover(*dialog_);
      typed_ = true;
      return;  // the dialog's event loop runs on before the name is accepted
    }
    // The completion list that typing may have opened goes first, as Escape
    // would close it.
    if (QCompleter* completer = box->completer(); completer && completer->popup()->isVisible())
      completer->popup()->hide();
    accepted_ = true;
    QTest::keyClick(box, Qt::Key_Return);
    return;
  }
  // Return leaves the dialog up while its Save or Open button is still being
  // enabled: accepting it then is what the button does.
  if (dialog_ && dialog_->isVisible()) {
    static_cast<QDialog*>(dialog_.data())->accept();
    return;
  }
  // Export Picture asks for the width next.
  if (auto* question = qobject_cast<QInputDialog*>(modal); question && question->isVisible()) {
    question->accept();
    timer_.stop();
  }
}

void FileDialogAnswer::Uncover(const QWidget& dialog) {
  const QRect covering = dialog.frameGeometry();
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window == &dialog || !window->isVisible() || !window->windowHandle()) continue;
    if (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip) continue;
    const QRect covered = covering.intersected(window->frameGeometry());
    if (covered.isEmpty()) continue;
    QExposeEvent expose(QRegion(covered.translated(-window->mapToGlobal(QPoint(0, 0)))));
    QCoreApplication::sendEvent(window->windowHandle(), &expose);
    ++uncovered_;
  }
}

}  // namespace orbenza::testing
