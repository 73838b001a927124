/*
 * Answers the program's questions with modal Qt dialogs, each blocking until the user has
 * responded. The open, save and export questions run through one helper and differ only in mode,
 * filter, suffix and offered name; the message boxes take the application's name as their title. A
 * cancelled file or number dialog becomes an empty optional, so callers need not know Qt's result
 * codes.
 */
#include "ui/QtPrompts.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

namespace orbenza {
namespace {

constexpr const char* kFilter = "Taons files (*.orbz)";
constexpr const char* kSuffix = "orbz";

// Opening accepts one existing file, while saving also accepts a name that does not exist yet. The
// dialog itself adds the suffix to a name typed without one: "run" becomes "run.orbz".
std::optional<QString> RunFileDialog(QWidget* parent, QFileDialog::AcceptMode mode,
                                     const QString& initialName,
                                     const QString& filter = QString::fromLatin1(kFilter),
                                     const QString& suffix = QString::fromLatin1(kSuffix)) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
  dialog.setNameFilter(filter);
  dialog.setDefaultSuffix(suffix);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  if (!initialName.isEmpty()) dialog.selectFile(initialName);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  // front() needs a non-empty list, so an accepted dialog without a selection counts as cancelled.
  if (files.isEmpty()) return std::nullopt;
  return files.front();
}

}  // namespace

std::optional<QString> QtPrompts::OpenFileName(QWidget* parent) {
  return RunFileDialog(parent, QFileDialog::AcceptOpen, QString());
}

std::optional<QString> QtPrompts::SaveFileName(QWidget* parent, const QString& initialName) {
  return RunFileDialog(parent, QFileDialog::AcceptSave, initialName);
}

std::optional<QString> QtPrompts::ExportFileName(QWidget* parent, const QString& filter,
                                                 const QString& suffix) {
  return RunFileDialog(parent, QFileDialog::AcceptSave, QString(), filter, suffix);
}

void QtPrompts::ShowError(QWidget* parent, const QString& message) {
  QMessageBox::critical(parent, QCoreApplication::applicationName(), message);
}

void QtPrompts::ShowInformation(QWidget* parent, const QString& message) {
  QMessageBox::information(parent, QCoreApplication::applicationName(), message, QMessageBox::Ok);
}

// Closing the box without choosing is not Yes, so it counts as No.
bool QtPrompts::AskYesNo(QWidget* parent, const QString& message) {
  return QMessageBox::question(parent, QCoreApplication::applicationName(), message,
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// fromLocalFile makes a file URL of the path; parsed directly as a URL, a '#' in a name would
// start a fragment.
bool QtPrompts::OpenHelpFile(const QString& path) {
  // What opens it is the desktop's choice.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

std::optional<int> QtPrompts::AskInteger(QWidget* parent, const QString& title,
                                         const QString& label, int value, int minimum,
                                         int maximum) {
  bool ok = false;
  const int chosen = QInputDialog::getInt(parent, title, label, value, minimum, maximum, 1, &ok);
  if (!ok) return std::nullopt;
  return chosen;
}

}  // namespace orbenza
