#pragma once
// The last configurations opened or saved under a chosen name, most recent
// first, at most ten, kept in an INI file through QSettings so that they
// outlive the program. Names are kept absolute.

#include <QString>
#include <QStringList>
#include <cstddef>

namespace orbenza {

class RecentFiles {
 public:
  static constexpr int kCapacity = 10;
  // A list file larger than this, or one that is not a regular file (a FIFO,
  // a device), is neither read nor written.
  static constexpr std::size_t kMaxBytes = 65536;

  // The list lives in the INI file at `settingsPath` (created when first written).
  explicit RecentFiles(QString settingsPath);

  // Puts `fileName` first, removing an earlier entry of the same file and the
  // entries beyond the capacity. False when the file could not be written (a
  // full disk); it then keeps the list it had. A file with a Problem() is left
  // alone, as the menu says, and gives true.
  bool Add(const QString& fileName);
  QStringList Entries() const;
  // Why the list file is left alone, naming it ("Not a regular file: <path>"),
  // or empty when it is usable (also when it does not exist yet).
  QString Problem() const;

 private:
  QString settingsPath_;
};

// Where the window keeps the list: "orbenza.conf" beside the start file.
QString RecentFilesPath(const QString& startFilePath);

}  // namespace orbenza
