#pragma once
// The times of every run of the benchmarks, by name, for the ratios they print
// when the program ends. Of the runs of one benchmark those with the most
// iterations count (the framework's measurements, not its trial runs); with
// repetitions, their median.

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orbenza::bench {

class RunTimes {
 public:
  void Record(const std::string& name, std::int64_t iterations, double secondsPerIteration) {
    runs_[name].push_back({iterations, secondsPerIteration});
  }

  bool Has(const std::string& name) const { return runs_.count(name) != 0; }
  bool Empty() const { return runs_.empty(); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : runs_) names.push_back(entry.first);
    return names;
  }

  // Seconds per iteration; `name` must have been recorded.
  double Median(const std::string& name) const {
    const std::vector<Run>& runs = runs_.at(name);
    std::int64_t most = 0;
    for (const Run& r : runs) most = std::max(most, r.iterations);
    std::vector<double> times;
    for (const Run& r : runs)
      if (r.iterations == most) times.push_back(r.seconds);
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  }

 private:
  struct Run {
    std::int64_t iterations;
    double seconds;
  };
  std::map<std::string, std::vector<Run>> runs_;
};

}  // namespace orbenza::bench
