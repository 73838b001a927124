// The packed copy of a state that a diagnosis beside a run works on: what it
// carries across, and what it leaves as it was.
#include <gtest/gtest.h>

#include "analysis/DiagnosedCopy.h"
#include "analysis/Diagnostics.h"
#include "dynamics/Slots.h"

namespace orbenza::analysis {
namespace {

using orbenza::testing::EmptyState;

// Every stored value of `slot` distinct from every other slot's and value's.
void FillSlot(SimulationState& state, int slot) {
  for (std::size_t k = 0; k < kStoredSlotValues.size(); ++k)
    (state.Table.*kStoredSlotValues[k])[slot] = slot + static_cast<Extended>(k + 1) / 16;
  state.Table.Present[slot] = 1;
}

TEST(DiagnosedCopy, CarriesThePresentAndTheJustRemovedSlotsAndNothingElse) {
  SimulationState from = EmptyState();
  from.Dt = 0.0025L;
  for (const int slot : {3, 17, 42, 60}) FillSlot(from, slot);
  from.Table.Present[42] = 0;  // removed at this step: its values are still in the table
  SlotArray<std::uint8_t> before = from.Table.Present;
  before[42] = 1;

  // A place used before by a state with every slot present.
  SimulationState full = EmptyState();
  for (int slot = 1; slot <= kSlotCount; ++slot) FillSlot(full, slot);
  PackedState packed;
  Pack(full, full.Table.Present, packed);
  Pack(from, before, packed);

  SimulationState to = EmptyState();
  to.SlotCount = 7;
  for (SlotArray<Extended> ParticleTable::*array : kStoredSlotValues) (to.Table.*array).Fill(99);
  to.Table.NextX.Fill(99);
  Unpack(packed, to);

  EXPECT_EQ(to.SlotCount, from.SlotCount);
  EXPECT_EQ(to.Dt, from.Dt);
  EXPECT_EQ(to.Table.Present, from.Table.Present);
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const bool carried = slot == 3 || slot == 17 || slot == 42 || slot == 60;
    for (SlotArray<Extended> ParticleTable::*array : kStoredSlotValues) {
      EXPECT_EQ((to.Table.*array)[slot], carried ? (from.Table.*array)[slot] : 99) << slot;
    }
  }
  EXPECT_EQ(to.Table.NextX[3], 99) << "working copies are not the diagnosis's";
  const Diagnostics direct = Diagnose(from, {FormulaKind::PES, false});
  const Diagnostics unpacked = Diagnose(to, {FormulaKind::PES, false});
  EXPECT_EQ(*unpacked.Total.Value, *direct.Total.Value);
  EXPECT_EQ(unpacked.Present, 3);
}

}  // namespace
}  // namespace orbenza::analysis
