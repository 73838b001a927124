#pragma once
// Changes one value of an INI file of the window (orbenza.conf) in the bytes
// QSettings writes, but through the programs' file writer: QSettings is
// given a copy of the file in a temporary folder, and its result replaces the
// file atomically. QSettings' own save can report success on a full disk and
// leave an empty file (seen with a symbolic link to a file on a full disk).

#include <QString>
#include <QVariant>

namespace orbenza {

// Sets `key` to `value` in the INI file at `path` (created when missing),
// keeping its other keys. Throws IoError (or std::runtime_error when the
// temporary copy cannot be made) naming `path`; the file is then unchanged.
void SetIniValue(const QString& path, const QString& key, const QVariant& value);

}  // namespace orbenza
