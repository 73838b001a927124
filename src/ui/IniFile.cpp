#include "ui/IniFile.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <optional>
#include <stdexcept>
#include <string>

#include "state/FileIo.h"
#include "ui/EditText.h"

namespace orbenza {
namespace {

constexpr std::size_t kMaxIniBytes = 1 << 20;

[[noreturn]] void CopyFailed(const QString& path) {
  throw std::runtime_error(
      ("The settings could not be prepared for writing (no room for a temporary copy): " + path)
          .toStdString());
}

}  // namespace

void SetIniValue(const QString& path, const QString& key, const QVariant& value) {
  const std::string name = edit_text::FileNameText(path);
  int openError = 0;
  const std::optional<std::string> before = file_io::ReadPrefix(name, kMaxIniBytes, openError);
  QTemporaryDir scratch;
  if (!scratch.isValid()) CopyFailed(path);
  const QString copy = scratch.filePath("settings.ini");
  {
    QFile file(copy);
    const QByteArray bytes = before ? QByteArray::fromStdString(*before) : QByteArray();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
      CopyFailed(path);
  }
  {
    QSettings settings(copy, QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
    // A format error of the file as it was is not one of the copy: QSettings
    // rewrites what it could read, as it did on the file itself.
    if (settings.status() == QSettings::AccessError) CopyFailed(path);
  }
  // Read back: a copy without the key was not written whole.
  if (!QSettings(copy, QSettings::IniFormat).contains(key)) CopyFailed(path);
  QFile written(copy);
  if (!written.open(QIODevice::ReadOnly)) CopyFailed(path);
  const QByteArray after = written.readAll();
  file_io::ReplaceFile(name, std::string_view(after.constData(), static_cast<std::size_t>(after.size())));
}

}  // namespace orbenza
