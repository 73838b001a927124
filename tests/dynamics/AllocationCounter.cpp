/*
 * Replaces the program's global operator new and delete with versions over malloc and free that
 * count allocations while a shared flag is set.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace orbenza::testing {

std::atomic<bool> gCountAllocations{false};
std::atomic<int> gAllocations{0};

}  // namespace orbenza::testing

void* operator new(std::size_t size) {
  using orbenza::testing::gAllocations;
  if (orbenza::testing::gCountAllocations.load(std::memory_order_relaxed))
    gAllocations.fetch_add(1);
  // malloc(0) may return null, which would pass for a failure, so an empty request asks for one
  // byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
