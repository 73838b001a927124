/*
 * Remembers the current locale by name, tries a fixed list of names until one really yields a ','
 * separator, and sets the remembered one again on destruction.
 */
#include "support/CommaLocale.h"

#include <clocale>

namespace orbenza::testing {

CommaLocale::CommaLocale() {
  const char* before = std::setlocale(LC_ALL, nullptr);
  // Copied, because a later setlocale call may overwrite the returned string.
  before_ = before != nullptr ? before : "C";
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "nl_NL.UTF-8"}) {
    if (std::setlocale(LC_ALL, name) == nullptr) continue;
    const std::lconv* numbers = std::localeconv();
    if (numbers->decimal_point != nullptr && std::string(numbers->decimal_point) == ",") {
      available_ = true;
      return;
    }
  }
  std::setlocale(LC_ALL, before_.c_str());
}

CommaLocale::~CommaLocale() { std::setlocale(LC_ALL, before_.c_str()); }

}  // namespace orbenza::testing
