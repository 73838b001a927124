#include "dynamics/ThreadChoice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace orbenza {

namespace {

constexpr double kBatchSeconds = 1e-3;  // a batch lasts at least this long...
constexpr int kBatchSteps = 4;          // ...and at least this many steps
constexpr double kWinMargin = 0.95;     // a trial must be 5% faster to stay
constexpr double kLoseMargin = 1.25;    // a trial this much slower ends at once
constexpr std::int32_t kFirstGap = 8;   // batches before the first trial each way
// A step this short on one thread is not tried on more: what threads could
// save is less than what waking them costs.
constexpr double kMinParallelSeconds = 30e-6;
constexpr std::int32_t kMaxGap = 4096;  // batches between two trials at most
// The first trial of a case gives each thread about this much of the work of
// its one-thread step.
constexpr double kShareSeconds = 25e-6;

// At most 4 KiB of a small system file, empty when it cannot be read.
std::string ReadSmallFile(const std::string& path) {
  std::ifstream in(path);
  std::string text;
  if (!in) return text;
  std::getline(in, text, '\0');
  if (text.size() > 4096) text.resize(4096);
  return text;
}

// The tightest quota of this process's control group and its parents, 0 for
// none. cgroup v2 ("0::/PATH" in /proc/self/cgroup), else v1's cpu controller.
int ControlGroupThreads() {
  std::istringstream groups(ReadSmallFile("/proc/self/cgroup"));
  int tightest = 0;
  const auto take = [&tightest](int limit) {
    if (limit > 0 && (tightest == 0 || limit < tightest)) tightest = limit;
  };
  for (std::string line; std::getline(groups, line);) {
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    std::string path = line.substr(second + 1);
    if (path.find("..") != std::string::npos) continue;
    if (line.compare(0, 3, "0::") == 0) {
      for (;;) {
        take(CpuMaxThreads(ReadSmallFile("/sys/fs/cgroup" + path + "/cpu.max")));
        if (path.empty() || path == "/") break;
        path = path.substr(0, path.rfind('/'));
      }
    } else if (("," + controllers + ",").find(",cpu,") != std::string::npos) {
      const std::string dir = "/sys/fs/cgroup/" + controllers + path;
      const std::string quota = ReadSmallFile(dir + "/cpu.cfs_quota_us");
      const std::string period = ReadSmallFile(dir + "/cpu.cfs_period_us");
      if (!quota.empty() && !period.empty())
        take(CfsQuotaThreads(std::atoll(quota.c_str()), std::atoll(period.c_str())));
    }
  }
  return tightest;
}

}  // namespace

int CfsQuotaThreads(long long quota, long long period) {
  if (quota <= 0 || period <= 0) return 0;
  return static_cast<int>(std::min<long long>((quota + period - 1) / period, 1 << 16));
}

int CpuMaxThreads(std::string_view cpuMax) {
  std::istringstream in{std::string(cpuMax)};
  std::string quota;
  long long period = 100000;
  if (!(in >> quota) || quota == "max") return 0;
  in >> period;
  char* end = nullptr;
  const long long q = std::strtoll(quota.c_str(), &end, 10);
  if (end == quota.c_str() || *end != '\0') return 0;
  return CfsQuotaThreads(q, period);
}

int AvailableHardwareThreads() {
  int available = std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) available = std::max(CPU_COUNT(&set), 1);
  const int quota = ControlGroupThreads();
  if (quota > 0) available = std::min(available, quota);
#endif
  return available;
}

ThreadTuner::ThreadTuner(int available) {
  available = std::max(available, 1);
  for (int n = 1; n < available && candidateCount_ < kMaxCandidates - 1; n *= 2)
    candidates_[candidateCount_++] = n;
  candidates_[candidateCount_++] = available;
}

int ThreadTuner::Choose(FormulaKind formula, int present) {
  const long pairs = static_cast<long>(present) * (present - 1) / 2;
  if (pairs < kMinTunedPairs || candidateCount_ == 1) {
    current_ = nullptr;
    return 1;
  }
  Entry& e = entries_[static_cast<std::size_t>(formula)][static_cast<std::size_t>(present)];
  current_ = &e;
  return candidates_[Index(e)];
}

void ThreadTuner::Record(double seconds) {
  if (current_ == nullptr) return;
  Entry& e = *current_;
  // The first step of a trial wakes its threads from their sleep: it says
  // nothing of what the count costs once they are awake.
  if (e.trial >= 0 && e.warming) {
    e.warming = false;
    return;
  }
  e.batchSeconds += seconds;
  ++e.batchSteps;
  // A trial that is plainly losing stops after its first counted step: on a busy
  // machine a step on threads that were taken off their cores is very slow.
  const bool losing =
      e.trial >= 0 && e.batchSeconds > kLoseMargin * e.time[e.best] * e.batchSteps;
  if (losing || (e.batchSteps >= kBatchSteps && e.batchSeconds >= kBatchSeconds)) EndBatch(e);
}

void ThreadTuner::EndBatch(Entry& e) {
  const double mean = e.batchSeconds / e.batchSteps;
  e.batchSteps = 0;
  e.batchSeconds = 0;
  if (e.trial >= 0) {
    const int d = e.trial > e.best ? 1 : 0;
    if (mean < e.time[e.best] * kWinMargin) {
      // A win: the next count the same way is tried after the next batch.
      e.best = e.trial;
      e.gap[0] = e.gap[1] = kFirstGap;
      e.wait[0] = e.wait[1] = kFirstGap;
      e.wait[d] = 1;
      e.direction = d;
    } else {
      e.gap[d] = std::min(e.gap[d] * 2, kMaxGap);
      e.wait[d] = e.gap[d];
    }
    e.time[e.trial] = mean;
    e.trial = -1;
    return;
  }
  e.time[e.best] = mean;
  if (!e.measured) {
    e.measured = true;
    // The first batch of a case: try straight away the count whose share of
    // the one-thread step is about kShareSeconds, the next lower candidate.
    if (e.best == 0 && mean >= kMinParallelSeconds) {
      const double wanted = mean / kShareSeconds;
      int jump = 0;
      while (jump + 1 < candidateCount_ && candidates_[jump + 1] <= wanted) ++jump;
      if (jump > 0) {
        e.trial = jump;
        e.warming = true;
        return;
      }
    }
  }
  // The next trial: in the direction whose turn it is, if there is a count
  // that way and its wait is over; a direction without one lets the other go.
  for (int k = 0; k < 2; ++k) {
    const int d = (e.direction + k) % 2;
    const int next = e.best + (d == 1 ? 1 : -1);
    if (next < 0 || next >= candidateCount_) continue;
    if (d == 1 && e.best == 0 && e.time[0] < kMinParallelSeconds) continue;
    if (--e.wait[d] > 0) continue;
    e.trial = next;
    e.warming = true;
    e.direction = 1 - d;
    return;
  }
}

}  // namespace orbenza
