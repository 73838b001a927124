#pragma once
// A process locale whose decimal separator is ',' for the length of a test, as a
// host program (a German desktop, a Python host calling locale.setlocale) sets
// it: LC_ALL is set, and the locale before is set back at the end. Nothing of
// the program may read it; tests compare what each door reads and writes under
// it with what it reads and writes under the C locale.

#include <string>

namespace orbenza::testing {

class CommaLocale {
 public:
  // Tries the comma-decimal locales the machine may have (tools/setup.sh makes
  // de_DE.UTF-8); Available() tells whether one was set.
  CommaLocale();
  ~CommaLocale();
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  bool Available() const { return available_; }

 private:
  std::string before_;
  bool available_ = false;
};

// For GTEST_SKIP when no comma-decimal locale can be had.
inline constexpr const char* kNoCommaLocale =
    "no comma-decimal locale on this machine (tools/setup.sh makes de_DE.UTF-8)";

}  // namespace orbenza::testing
