// A step allocates nothing on the heap, on any thread of the engine.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "Slots.h"
#include "dynamics/Step.h"

namespace {

std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};

}  // namespace

void* operator new(std::size_t size) {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace orbenza {
namespace {

TEST(StepEngine, StepsWithoutHeapAllocation) {
  SimulationState state = testing::EmptyState();
  for (int i = 1; i <= kSlotCount; i += 2)
    testing::Place(state, i, 1.3L * (i % 5), 1.3L * ((i / 5) % 4), 1.3L * (i / 20), 1, 1 + i % 3);
  StepEngine engine(3);
  std::int32_t count = 0;
  for (FormulaKind f : {FormulaKind::E, FormulaKind::PE, FormulaKind::PES}) {
    StepSettings settings;
    settings.Formula.Formula = f;
    engine.Step(state, settings, count);
    gAllocations = 0;
    gCounting = true;
    for (int n = 0; n < 3; ++n) engine.Step(state, settings, count);
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0) << static_cast<int>(f);
  }
}

}  // namespace
}  // namespace orbenza
