#pragma once
// The progress bar of a run on standard error, drawn only while standard error
// is a terminal and redrawn at most five times a second: the share done, the
// steps per second so far and the time left at that rate.

#include <chrono>
#include <cstdint>
#include <string>

namespace orbenza::cli {

// A duration in whole seconds as "M:SS", or "H:MM:SS" from an hour on.
std::string TimeText(double seconds);

class ProgressBar {
 public:
  explicit ProgressBar(std::int64_t total);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // `done` of the total steps are complete.
  void Update(std::int64_t done);
  // Clears the bar's line.
  void Finish();

 private:
  void Draw(std::int64_t done);

  std::int64_t total_;
  bool enabled_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDraw_;
};

}  // namespace orbenza::cli
