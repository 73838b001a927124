// The windows' one error boundary: what it shows for each kind of error.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "state/Errors.h"
#include "support/FakePrompts.h"
#include "ui/ErrorBoundary.h"

namespace orbenza::testing {
namespace {

// Runs handlers through RunShowingErrors with a FakePrompts that keeps the texts it is asked to
// show. A handler that throws must give false and exactly one error text, a handler that returns
// gives true and none. Each case has its own prompts and counters, so nothing carries over.
TEST(ErrorBoundary, ShowsWhatEndedTheHandlerAndStopsIt) {
  struct Case {
    const char* What;
    std::function<void()> Fail;
    QString Shown;
  };
  const Case cases[] = {
      {"file error", [] { throw IoError("Disk full: /tmp/a.orbz"); }, "Disk full: /tmp/a.orbz"},
      {"standard exception", [] { throw std::runtime_error("bad value"); }, "bad value"},
      {"anything else", [] { throw 42; }, "Unknown error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    FakePrompts prompts;
    int before = 0, after = 0;
    const bool finished = RunShowingErrors(prompts, nullptr, [&] {
      ++before;
      c.Fail();
      // Fail has thrown by now, so this count stays 0 unless the boundary resumed the handler
      // after the fault.
      ++after;
    });
    EXPECT_FALSE(finished);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(prompts.Errors, QStringList{c.Shown});
  }
}

TEST(ErrorBoundary, AHandlerThatReturnsShowsNothing) {
  FakePrompts prompts;
  int runs = 0;
  EXPECT_TRUE(RunShowingErrors(prompts, nullptr, [&] { ++runs; }));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(prompts.Errors.isEmpty());
}

}  // namespace
}  // namespace orbenza::testing
