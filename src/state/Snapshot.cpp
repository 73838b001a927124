// Copies between the state and the record buffer, field by field, in the
// record's order; values are neither converted nor checked.

#include "state/ConfigFile.h"
#include "state/ExtendedCodec.h"

namespace orbenza {
namespace {

// Unchecked: the offset must lie inside Record.Bytes, as the record_offset values and the slot
// loops here ensure.
std::uint8_t* At(SimulationState& state, std::size_t offset) {
  return state.Record.Bytes.data() + offset;
}

// Slot numbers start at 1, so slot 1 lies at the array's own offset and slot 3 two values further
// on.
std::size_t SlotOffset(std::size_t array, int slot) {
  return array + kExtendedSize * static_cast<std::size_t>(slot - 1);
}

// The stored arrays follow one another from A on, one value a slot.
constexpr std::size_t kArrayBytes = kExtendedSize * kSlotCount;
// These two checks stop the build when kStoredSlotValues gains or loses a member and the record's
// offsets don't follow.
static_assert(record_offset::B == record_offset::A + kArrayBytes);
static_assert(record_offset::Present == record_offset::A + kStoredSlotValues.size() * kArrayBytes);

// The index in kStoredSlotValues fixes the place in the record: 0 gives A, 1 gives B. Reordering
// that list would change the layout.
std::size_t ArrayOffset(std::size_t field) { return record_offset::A + field * kArrayBytes; }

}  // namespace

// Fills the state's own Record, so the state can't be const. All 60 slots are written, whatever
// SlotCount says.
void SaveSnapshot(SimulationState& state) {
  EncodeExtended(state.AnnDistance, At(state, record_offset::AnnDistance));
  *At(state, record_offset::AnnEnabled) = state.AnnEnabled;
  EncodeExtended(state.Dt, At(state, record_offset::Dt));
  ParticleTable& table = state.Table;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    *At(state, record_offset::Present + static_cast<std::size_t>(slot - 1)) = table.Present[slot];
  }
  for (std::size_t field = 0; field < kStoredSlotValues.size(); ++field) {
    const SlotArray<Extended>& values = table.*kStoredSlotValues[field];
    for (int slot = 1; slot <= kSlotCount; ++slot) {
      EncodeExtended(values[slot], At(state, SlotOffset(ArrayOffset(field), slot)));
    }
  }
}

// Takes the values from the bytes already in Record, which must be filled beforehand. SlotCount is
// not set here.
void LoadSnapshot(SimulationState& state) {
  state.AnnDistance = DecodeExtended(At(state, record_offset::AnnDistance));
  state.AnnEnabled = *At(state, record_offset::AnnEnabled);
  state.Dt = DecodeExtended(At(state, record_offset::Dt));
  ParticleTable& t = state.Table;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    t.Present[slot] = *At(state, record_offset::Present + static_cast<std::size_t>(slot - 1));
  }
  // Slots run outside and fields inside, the reverse of saving, so that one slot is complete
  // before its copies are aligned.
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    for (std::size_t field = 0; field < kStoredSlotValues.size(); ++field) {
      (t.*kStoredSlotValues[field])[slot] =
          DecodeExtended(At(state, SlotOffset(ArrayOffset(field), slot)));
    }
    // Has to follow the inner loop, since the slot's stored values are all in place only then.
    t.AlignCopies(slot);
  }
}

}  // namespace orbenza
