#pragma once
// The built-in English help: a short page on the controls, menus and shortcuts.

#include <QDialog>

namespace orbenza {

class HelpWindow : public QDialog {
  Q_OBJECT
 public:
  explicit HelpWindow(QWidget* parent = nullptr);
  static QString HelpText();
};

}  // namespace orbenza
