#pragma once
// The real file dialogs in window tests. RealFileDialogPrompts asks every file
// question (and Export Picture's) through the program's own Qt dialogs, while
// message boxes and the other questions stay scripted and recorded as in
// FakePrompts. FileDialogAnswer answers the next real file dialog as a user
// does, from a timer running in the dialog's own event loop.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <utility>

#include "ui/support/FakePrompts.h"
#include "ui/QtOutputPrompts.h"
#include "ui/QtPrompts.h"

class QWidget;

namespace orbenza::testing {

class RealFileDialogPrompts : public FakePrompts {
 public:
  std::optional<QString> OpenFileName(QWidget* parent) override;
  std::optional<QString> SaveFileName(QWidget* parent, const QString& initialName) override;
  std::optional<QString> ExportFileName(QWidget* parent, const QString& filter,
                                        const QString& suffix) override;
  std::optional<PictureRequest> ExportPicture(QWidget* parent, QSize onScreen) override;

 private:
  QtPrompts files_;
  QtOutputPrompts outputs_;
};

// Answers the next QFileDialog that comes up: once the dialog has listed its
// folder, types `name` into its file name box (again, should the dialog's own
// completion have changed what was typed), then, as a window system without
// compositing does when the dialog's popups come and go, sends every other
// window the dialog covers an expose of the covered part; lets the dialog's
// event loop run on, then presses Enter in the name box. A number question
// that follows (Export Picture's width) is accepted as offered. An empty name
// cancels the dialog with Escape instead. A dialog still up after a few
// seconds is rejected, so a failing test cannot hang.
class FileDialogAnswer : public QObject {
 public:
  explicit FileDialogAnswer(QString name);

  // The file dialog came up and was answered.
  bool Answered() const { return typed_; }
  // The windows that were sent an expose while the dialog was up.
  int UncoveredWindows() const { return uncovered_; }

 private:
  void Tick();
  void Uncover(const QWidget& dialog);

  QString name_;
  QTimer timer_;
  QPointer<QWidget> dialog_;
  bool found_ = false;  // the file dialog came up
  bool typed_ = false;
  bool listed_ = false;  // the dialog has listed its folder
  bool accepted_ = false;
  int uncovered_ = 0;
  int ticks_ = 0;
  int foundAt_ = 0;
};

}  // namespace orbenza::testing
