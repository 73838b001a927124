#pragma once
// The progress bar of a run on standard error, drawn only while standard error
// is a terminal and redrawn at most five times a second.

#include <chrono>
#include <cstdint>

namespace orbenza::cli {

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
