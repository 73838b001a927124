#pragma once
// The real prompts: Qt's file dialogs and message boxes, and the desktop's
// handler for help files.

#include "ui/Prompts.h"

namespace orbenza {

class QtPrompts : public Prompts {
 public:
  std::optional<QString> OpenFileName(QWidget* parent) override;
  std::optional<QString> SaveFileName(QWidget* parent, const QString& initialName) override;
  std::optional<QString> ExportFileName(QWidget* parent, const QString& filter,
                                        const QString& suffix) override;
  void ShowError(QWidget* parent, const QString& message) override;
  void ShowInformation(QWidget* parent, const QString& message) override;
  bool AskYesNo(QWidget* parent, const QString& message) override;
  bool OpenHelpFile(const QString& path) override;
  std::optional<int> AskInteger(QWidget* parent, const QString& title, const QString& label,
                                int value, int minimum, int maximum) override;
};

}  // namespace orbenza
