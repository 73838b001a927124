// The start file: one configuration file name, written without a line end.

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "state/StartFile.h"
#include "state/FileIo.h"

namespace orbenza {
namespace {

// Takes the first source that gives a folder: XDG_CONFIG_HOME if absolute, HOME if not empty, the
// home folder in the password database, and last .config relative to the working directory.
std::string ConfigurationFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return xdg;  // relative values are ignored
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config";
  const passwd* user = getpwuid(getuid());
  if (user != nullptr && user->pw_dir != nullptr) return std::string(user->pw_dir) + "/.config";
  return ".config";
}

}  // namespace

std::string DefaultStartFilePath() {
  const std::string folder = ConfigurationFolder() + "/orbenza";
  file_io::MakeFolders(folder);
  return folder + "/Start.-oz-";
}

bool ReadStartFile(SimulationState& state) {
  int openError = 0;
  const std::optional<std::string> content =
      file_io::ReadBounded(state.StartFilePath, kStartFileMaxBytes, openError);
  if (!content) return false;
  // Without a line end find_first_of gives npos and substr keeps the whole content; "a\r\nb" gives
  // "a", and an empty file gives an empty StartEntry and still returns true.
  state.StartEntry = content->substr(0, content->find_first_of("\r\n"));
  return true;
}

void CreateStartFile(const SimulationState& state) {
  file_io::ReplaceFile(state.StartFilePath, {});
}

void WriteStartFile(SimulationState& state) {
  // Set before the write, so StartEntry holds the new name even if the write fails.
  state.StartEntry = state.CurrentFileName;
  file_io::ReplaceFile(state.StartFilePath, state.StartEntry);
}

}  // namespace orbenza
