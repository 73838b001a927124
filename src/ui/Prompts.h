#pragma once
// Every file dialog and message box of the program goes through this interface,
// so tests can answer them. QtPrompts is the real implementation.

#include <QString>
#include <optional>

class QWidget;

namespace orbenza {

class Prompts {
 public:
  virtual ~Prompts() = default;
  // File dialogs with default extension "orbz" and filter "Taons files (*.orbz)";
  // no question before an existing file is replaced. nullopt: the user cancelled.
  virtual std::optional<QString> OpenFileName(QWidget* parent) = 0;
  virtual std::optional<QString> SaveFileName(QWidget* parent, const QString& initialName) = 0;
  // A save dialog for an export: `filter` such as "CSV files (*.csv)", `suffix`
  // the default extension; no question before an existing file is replaced.
  // Without a dialog (the default) the export is cancelled.
  virtual std::optional<QString> ExportFileName(QWidget* /*parent*/, const QString& /*filter*/,
                                                const QString& /*suffix*/) {
    return std::nullopt;
  }
  // The standard error message box (an error that ended a command).
  virtual void ShowError(QWidget* parent, const QString& message) = 0;
  // An information box with a single OK button.
  virtual void ShowInformation(QWidget* parent, const QString& message) = 0;
  // A confirmation with Yes and No; true for Yes.
  virtual bool AskYesNo(QWidget* parent, const QString& message) = 0;
  // Asks the desktop to open the help file at `path`; false when nothing could
  // be asked to open it (no program for it).
  virtual bool OpenHelpFile(const QString& path) = 0;
  // Asks for a whole number in [minimum, maximum], offering `value`; nullopt: cancelled.
  virtual std::optional<int> AskInteger(QWidget* parent, const QString& title,
                                        const QString& label, int value, int minimum,
                                        int maximum) = 0;
};

}  // namespace orbenza
