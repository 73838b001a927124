// A step allocates nothing on the heap, on any thread of the engine.

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "Slots.h"
#include "dynamics/StepEngine.h"

namespace orbenza {
namespace {

TEST(StepEngine, StepsWithoutHeapAllocation) {
  SimulationState state = testing::EmptyState();
  // Only odd slots are filled, which leaves a gap after each one.
  for (int i = 1; i <= kSlotCount; i += 2)
    testing::Place(state, i, 1.3L * (i % 5), 1.3L * ((i / 5) % 4), 1.3L * (i / 20), 1, 1 + i % 3);
  StepEngine engine(3);
  std::int32_t count = 0;
  for (FormulaKind f : {FormulaKind::E, FormulaKind::PE, FormulaKind::PES}) {
    StepSettings settings;
    settings.Formula.Formula = f;
    // The first step under each formula runs uncounted, so that only repeated steps are held to
    // zero allocations.
    engine.Step(state, settings, count);
    // The counter is shared by all threads, so allocations on the engine's workers count too. It
    // is read after counting is switched off, which keeps the test framework's own allocations
    // out.
    testing::gAllocations = 0;
    testing::gCountAllocations = true;
    for (int n = 0; n < 3; ++n) engine.Step(state, settings, count);
    testing::gCountAllocations = false;
    EXPECT_EQ(testing::gAllocations.load(), 0) << static_cast<int>(f);
  }
}

}  // namespace
}  // namespace orbenza
