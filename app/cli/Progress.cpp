/*
 * Draws one status line on standard error and rewrites it in place with a carriage return. The
 * constructor decides once whether to draw; Update limits the rate and passes on to Draw, and
 * Finish wipes the line, at the latest from the destructor. Draw measures elapsed time up to
 * lastDraw_, so that field has to be set before each call.
 */
#include "Progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "state/NumberText.h"

namespace orbenza::cli {

namespace {
constexpr int kBarWidth = 30;
constexpr auto kRedrawInterval = std::chrono::milliseconds(200);
}  // namespace

std::string TimeText(double seconds) {
  constexpr double kLongest = 1e9;  // longer shows as that: keeps the conversion defined
  // Rounds to the nearest second: 3599.6 becomes 3600 and shows as "1:00:00", 75.2 shows as
  // "1:15". Zero, negative and NaN durations fail the comparison and show as "0:00".
  const long long whole =
      seconds > 0 ? static_cast<long long>(std::min(seconds, kLongest) + 0.5) : 0;
  char text[40];
  if (whole >= 3600)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                  whole % 60);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  return text;
}

// A total of 0 or less disables the bar, which also keeps the division by total_ in Draw defined.
// lastDraw_ copies start_ and relies on being declared after it.
ProgressBar::ProgressBar(std::int64_t total)
    : total_(total),
      enabled_(total > 0 && isatty(STDERR_FILENO) == 1),
      start_(std::chrono::steady_clock::now()),
      lastDraw_(start_) {
  if (enabled_) Draw(0);
}

ProgressBar::~ProgressBar() { Finish(); }

void ProgressBar::Update(std::int64_t done) {
  if (!enabled_) return;
  auto now = std::chrono::steady_clock::now();
  // The last step is drawn even within the interval, so the bar can reach 100%.
  if (now - lastDraw_ < kRedrawInterval && done < total_) return;
  lastDraw_ = now;
  Draw(done);
}

void ProgressBar::Draw(std::int64_t done) {
  double fraction = static_cast<double>(done) / static_cast<double>(total_);
  // Rounds down: 45 of 100 steps give 13.5, so 13 '#' and then 17 '.' from the resize.
  int filled = static_cast<int>(fraction * kBarWidth);
  double seconds = std::chrono::duration<double>(lastDraw_ - start_).count();
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.resize(kBarWidth, '.');
  std::fprintf(stderr, "\r[%s] %3d%%  %lld/%lld steps", bar.c_str(),
               static_cast<int>(fraction * 100), static_cast<long long>(done),
               static_cast<long long>(total_));
  // At step 0 there is no rate yet, and the time left would be a division by zero. With 200 steps
  // done in 4 s the rate is 50, and 300 remaining steps show as "0:06".
  if (seconds > 0 && done > 0) {
    const double rate = static_cast<double>(done) / seconds;
    std::fprintf(stderr, "  %s steps/s  %s left", FormatFixed(rate, 0, '.').c_str(),
                 TimeText(static_cast<double>(total_ - done) / rate).c_str());
  }
  // Erases to the end of the line, where a longer earlier text would otherwise leave its tail.
  std::fputs("\x1b[K", stderr);
  std::fflush(stderr);
  drawn_ = true;
}

void ProgressBar::Finish() {
  // Makes a second call harmless, as when the destructor follows an explicit Finish, and prints
  // nothing if no bar was drawn.
  if (!drawn_) return;
  std::fputs("\r\x1b[K", stderr);
  std::fflush(stderr);
  drawn_ = false;
}

}  // namespace orbenza::cli
