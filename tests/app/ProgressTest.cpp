// The progress bar's time left.
#include <gtest/gtest.h>

#include "Progress.h"

namespace orbenza::cli {
namespace {

// Halves round up, so 0.5 gives 0:01 while 59.4 stays at 0:59. Negative times show as zero, and
// 1e300 shows as 277777:46:40, which is 1e9 seconds.
TEST(ProgressTimeText, MinutesAndSecondsThenHours) {
  const struct {
    double Seconds;
    const char* Text;
  } cases[] = {{0, "0:00"},       {0.4, "0:00"},        {0.5, "0:01"},     {59.4, "0:59"},
               {61, "1:01"},      {3599, "59:59"},      {3600, "1:00:00"}, {86399, "23:59:59"},
               {360000, "100:00:00"}, {-5, "0:00"},     {1e300, "277777:46:40"}};
  for (const auto& c : cases) EXPECT_EQ(TimeText(c.Seconds), c.Text) << c.Seconds;
}

}  // namespace
}  // namespace orbenza::cli
