#pragma once
// Counts heap allocations made through the global operator new while counting
// is switched on. The replacement operators live in AllocationCounter.cpp, a
// translation unit of their own, so the compiler never inlines them into code
// that allocates with new and frees with delete.

#include <atomic>

namespace orbenza::testing {

extern std::atomic<bool> gCountAllocations;
extern std::atomic<int> gAllocations;

}  // namespace orbenza::testing
