/*
 * Builds "KIND:N" from its arguments and raises SIGKILL when it equals ORBENZA_KILL_AT, which is
 * read once, at the first call.
 */
#include "KillPoint.h"

#include <signal.h>

#include <cstdlib>
#include <string>

namespace orbenza::cli {

void KillPoint(const char* kind, std::int64_t n) {
  // Later changes of the environment have no effect; an unset variable becomes an empty string,
  // which skips the comparison below.
  static const std::string chosen = [] {
    const char* value = std::getenv("ORBENZA_KILL_AT");
    return std::string(value != nullptr ? value : "");
  }();
  if (!chosen.empty() && chosen == kind + (":" + std::to_string(n))) raise(SIGKILL);
}

}  // namespace orbenza::cli
