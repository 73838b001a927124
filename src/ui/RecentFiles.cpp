/*
 * Keeps a most-recent-first list of file names under one INI key: reading and writing both ask
 * Problem() first, and Add rewrites the whole list from what Entries() returns.
 */
#include "ui/RecentFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "state/FileIo.h"
#include "ui/IniFile.h"

namespace orbenza {
namespace {

constexpr const char* kKey = "RecentFiles/Configurations";

}  // namespace

RecentFiles::RecentFiles(QString settingsPath) : settingsPath_(std::move(settingsPath)) {}

QString RecentFiles::Problem() const {
  try {
    file_io::CheckBoundedRegular(QFile::encodeName(settingsPath_).toStdString(), kMaxBytes);
  } catch (const std::exception& error) {
    return QString::fromStdString(error.what());
  }
  return {};
}

bool RecentFiles::Add(const QString& fileName) {
  if (!Problem().isEmpty()) return true;  // left alone on purpose: the menu says why
  // Makes two spellings of one path compare equal, so a/../b and b share an entry; symbolic links
  // are not resolved.
  const QString absolute = QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
  QStringList entries = Entries();
  // Removing before prepending keeps names unique: re-adding one of ten leaves ten, while a new
  // name makes eleven and the oldest drops off.
  entries.removeAll(absolute);
  entries.prepend(absolute);
  while (entries.size() > kCapacity) entries.removeLast();
  try {
    SetIniValue(settingsPath_, kKey, entries);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

QStringList RecentFiles::Entries() const {
  if (!Problem().isEmpty()) return {};
  QSettings settings(settingsPath_, QSettings::IniFormat);
  QStringList entries = settings.value(kKey).toStringList();
  entries.removeAll(QString());
  while (entries.size() > kCapacity) entries.removeLast();
  return entries;
}

QString RecentFilesPath(const QString& startFilePath) {
  return QFileInfo(startFilePath).dir().filePath("orbenza.conf");
}

}  // namespace orbenza
