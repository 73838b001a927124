#pragma once
// The About box: program name, version, licence and where the start file lives.

#include <QDialog>

namespace orbenza {

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  TAboutBox(const QString& startFilePath, QWidget* parent = nullptr);
};

}  // namespace orbenza
