/*
 * Checks both directions between the live fields of a SimulationState and the byte record inside
 * it. Each test fills one side, runs SaveSnapshot or LoadSnapshot, and examines the other side at
 * fixed offsets through the ten-byte codec. Because the two functions are not tested against each
 * other, a wrong offset shared by both would still be found. Slots are numbered from 1, so slot n
 * lies n - 1 elements into its array.
 */
#include <gtest/gtest.h>

#include "state/ConfigFile.h"
#include "state/ExtendedCodec.h"

namespace orbenza {
namespace {

// The pointer to member lets one loop go through all the arrays, in the table as well as in the
// record.
struct ArrayAt {
  const char* name;
  std::size_t offset;
  SlotArray<Extended> ParticleTable::*values;
};

// The record's per-slot arrays at their byte offsets.
const ArrayAt kLayout[] = {
    {"A", 24, &ParticleTable::A},     {"B", 624, &ParticleTable::B},
    {"C", 1224, &ParticleTable::C},   {"D", 1824, &ParticleTable::D},
    {"F", 2424, &ParticleTable::F},   {"X", 3024, &ParticleTable::X},
    {"Y", 3624, &ParticleTable::Y},   {"Z", 4224, &ParticleTable::Z},
    {"Ux", 4824, &ParticleTable::Ux}, {"Uy", 5424, &ParticleTable::Uy},
    {"Uz", 6024, &ParticleTable::Uz},
};
// The eleven arrays take 600 bytes each, ten per slot, so they run from 24 to 24 + 11 * 600 =
// 6624, where the presence bytes begin.
constexpr std::size_t kAnnDistanceAt = 0, kDtAt = 10, kAnnEnabledAt = 20, kPresentAt = 6624;

// Gives each field and slot its own number, so swapped arrays or slots are noticed: field 2, slot
// 5 is 2005.125. The fraction is exact in binary, which allows comparison with ==.
Extended ValueOf(std::size_t field, int slot) {
  return static_cast<Extended>(field * 1000 + static_cast<std::size_t>(slot)) + 0.125L;
}

Extended ReadAt(const SimulationState& state, std::size_t offset) {
  return DecodeExtended(state.Record.Bytes.data() + offset);
}

TEST(SaveSnapshot, WritesEveryFieldAtItsOffsetAndLeavesReservedBytes) {
  SimulationState state;
  // A marker in every byte, so that those SaveSnapshot leaves alone can be recognised afterwards.
  state.Record.Bytes.fill(0xAB);
  state.AnnDistance = 0.01L;
  state.Dt = 0.005L;
  state.AnnEnabled = 1;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    state.Table.Present[slot] = slot % 3 == 0 ? 1 : 0;
    // Absent slots get values as well, since their fields are expected in the record too.
    for (std::size_t f = 0; f < std::size(kLayout); ++f) {
      (state.Table.*kLayout[f].values)[slot] = ValueOf(f, slot);
    }
  }
  SaveSnapshot(state);

  EXPECT_EQ(ReadAt(state, kAnnDistanceAt), 0.01L);
  EXPECT_EQ(ReadAt(state, kDtAt), 0.005L);
  EXPECT_EQ(state.Record.Bytes[kAnnEnabledAt], 1);
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(state.Record.Bytes[kPresentAt + static_cast<std::size_t>(slot - 1)], slot % 3 == 0);
    for (std::size_t f = 0; f < std::size(kLayout); ++f) {
      SCOPED_TRACE(kLayout[f].name);
      // Consecutive slots are ten bytes apart: X of slot 2 is at 3024 + 10 = 3034.
      EXPECT_EQ(ReadAt(state, kLayout[f].offset + 10 * static_cast<std::size_t>(slot - 1)),
                ValueOf(f, slot));
    }
  }
  // The gaps lie between the enabled byte and the first array, and after the last presence byte at
  // 6683.
  for (std::size_t reserved : {21, 22, 23, 6684, 6685, 6686, 6687}) {
    EXPECT_EQ(state.Record.Bytes[reserved], 0xAB) << reserved;
  }
}

TEST(LoadSnapshot, ReadsEveryFieldFromItsOffsetAndAlignsTheCopies) {
  SimulationState state;
  auto* bytes = state.Record.Bytes.data();
  EncodeExtended(0.02L, bytes + kAnnDistanceAt);
  EncodeExtended(0.25L, bytes + kDtAt);
  // Neither 0 nor 1, to show that the byte is taken over unchanged.
  bytes[kAnnEnabledAt] = 7;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    bytes[kPresentAt + static_cast<std::size_t>(slot - 1)] = slot % 2 == 0 ? 0 : 2;
    for (std::size_t f = 0; f < std::size(kLayout); ++f) {
      EncodeExtended(ValueOf(f, slot),
                     bytes + kLayout[f].offset + 10 * static_cast<std::size_t>(slot - 1));
    }
  }
  LoadSnapshot(state);

  EXPECT_EQ(state.AnnDistance, 0.02L);
  EXPECT_EQ(state.Dt, 0.25L);
  EXPECT_EQ(state.AnnEnabled, 7);  // the byte as stored
  const ParticleTable& t = state.Table;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(t.Present[slot], slot % 2 == 0 ? 0 : 2);
    // Any non-zero presence byte counts as present, here 2.
    EXPECT_EQ(state.IsPresent(slot), slot % 2 != 0);
    for (std::size_t f = 0; f < std::size(kLayout); ++f) {
      SCOPED_TRACE(kLayout[f].name);
      EXPECT_EQ((t.*kLayout[f].values)[slot], ValueOf(f, slot));
    }
    // The record has no Draw or Next arrays, so loading must fill them from the stored positions
    // and the U fields.
    EXPECT_EQ(t.DrawX[slot], t.X[slot]);
    EXPECT_EQ(t.DrawY[slot], t.Y[slot]);
    EXPECT_EQ(t.DrawZ[slot], t.Z[slot]);
    EXPECT_EQ(t.NextX[slot], t.X[slot]);
    EXPECT_EQ(t.NextY[slot], t.Y[slot]);
    EXPECT_EQ(t.NextZ[slot], t.Z[slot]);
    EXPECT_EQ(t.NextUx[slot], t.Ux[slot]);
    EXPECT_EQ(t.NextUy[slot], t.Uy[slot]);
    EXPECT_EQ(t.NextUz[slot], t.Uz[slot]);
  }
}

}  // namespace
}  // namespace orbenza
