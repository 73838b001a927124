#pragma once
// A point of a run at which a test can have the program killed outright:
// when the environment variable ORBENZA_KILL_AT equals "KIND:N" ("step:120",
// "flushed:100", "written:100", "commit:2"), the process sends itself SIGKILL
// there, as `kill -9` at that moment would. Without the variable nothing
// happens (one string comparison).

#include <cstdint>

namespace orbenza::cli {

void KillPoint(const char* kind, std::int64_t n);

}  // namespace orbenza::cli
