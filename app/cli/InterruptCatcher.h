#pragma once
// SIGINT, SIGTERM and SIGHUP during a run: caught and recorded, so that the run
// ends after the step in progress and still writes its files.

namespace orbenza::cli {

// While an object lives, the first of those signals is recorded and every
// later one ignored (a second Ctrl+C does not cut the writing of the files
// short). A signal ignored when the object is made stays ignored. Destruction
// puts the previous handlers back. One object at a time.
class InterruptCatcher {
 public:
  InterruptCatcher();
  ~InterruptCatcher();
  InterruptCatcher(const InterruptCatcher&) = delete;
  InterruptCatcher& operator=(const InterruptCatcher&) = delete;

  // The number of the first signal caught, or 0.
  int Caught() const;
};

}  // namespace orbenza::cli
