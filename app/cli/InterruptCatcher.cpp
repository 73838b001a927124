#include "InterruptCatcher.h"

#include <signal.h>

#include <csignal>

namespace orbenza::cli {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

// A signal handler can reach nothing but a static object: the one piece of
// process-wide state of the program, set only by the handler below.
volatile std::sig_atomic_t caughtSignal = 0;
struct sigaction previous[kSignalCount];

extern "C" void RecordSignal(int signal) {
  if (caughtSignal == 0) caughtSignal = signal;
}

}  // namespace

InterruptCatcher::InterruptCatcher() {
  caughtSignal = 0;
  struct sigaction action {};
  action.sa_handler = RecordSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // reads and writes in progress go on
  for (int k = 0; k < kSignalCount; ++k) {
    sigaction(kSignals[k], nullptr, &previous[k]);
    // A signal ignored on entry (nohup, a background job) stays ignored.
    if (previous[k].sa_handler != SIG_IGN) sigaction(kSignals[k], &action, nullptr);
  }
}

InterruptCatcher::~InterruptCatcher() {
  for (int k = 0; k < kSignalCount; ++k) sigaction(kSignals[k], &previous[k], nullptr);
}

int InterruptCatcher::Caught() const { return caughtSignal; }

}  // namespace orbenza::cli
