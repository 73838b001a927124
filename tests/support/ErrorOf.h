#pragma once
// The message of the file error that an action throws, for tests that check
// what a failing file operation says.

#include <functional>
#include <string>

#include "state/Errors.h"

namespace orbenza::testing {

// The message of the IoError that `action` throws, or "" when it succeeds.
// Any other exception passes through.
inline std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const IoError& e) {
    return e.what();
  }
  return "";
}

}  // namespace orbenza::testing
