#pragma once
// The sweep of present slots: see SlotSweepBench.cpp.

#include <map>
#include <string>

namespace orbenza::bench {

// The default's steps per second as a share of one thread's for each case of
// the sweep that ran, as a small table; empty when none ran.
std::string SweepShares(const std::map<std::string, double>& medians);

}  // namespace orbenza::bench
