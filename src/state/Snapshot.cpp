// Copies between the state and the record buffer, field by field, in the
// record's order; values are neither converted nor checked.

#include "state/ConfigFile.h"
#include "state/ExtendedCodec.h"

namespace orbenza {
namespace {

std::uint8_t* At(SimulationState& state, std::size_t offset) {
  return state.Record.Bytes.data() + offset;
}

std::size_t SlotOffset(std::size_t array, int slot) {
  return array + kExtendedSize * static_cast<std::size_t>(slot - 1);
}

struct ArrayField {
  std::size_t offset;
  SlotArray<Extended> ParticleTable::*values;
};

// The per-slot extended arrays of the record, in the order they are copied.
constexpr ArrayField kArrays[] = {
    {record_offset::A, &ParticleTable::A},   {record_offset::B, &ParticleTable::B},
    {record_offset::C, &ParticleTable::C},   {record_offset::D, &ParticleTable::D},
    {record_offset::F, &ParticleTable::F},   {record_offset::X, &ParticleTable::X},
    {record_offset::Y, &ParticleTable::Y},   {record_offset::Z, &ParticleTable::Z},
    {record_offset::Ux, &ParticleTable::Ux}, {record_offset::Uy, &ParticleTable::Uy},
    {record_offset::Uz, &ParticleTable::Uz},
};

}  // namespace

void SaveSnapshot(SimulationState& state) {
  EncodeExtended(state.AnnDistance, At(state, record_offset::AnnDistance));
  *At(state, record_offset::AnnEnabled) = state.AnnEnabled;
  EncodeExtended(state.Dt, At(state, record_offset::Dt));
  ParticleTable& table = state.Table;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    *At(state, record_offset::Present + static_cast<std::size_t>(slot - 1)) = table.Present[slot];
  }
  for (const ArrayField& field : kArrays) {
    for (int slot = 1; slot <= kSlotCount; ++slot) {
      EncodeExtended((table.*field.values)[slot], At(state, SlotOffset(field.offset, slot)));
    }
  }
}

void LoadSnapshot(SimulationState& state) {
  state.AnnDistance = DecodeExtended(At(state, record_offset::AnnDistance));
  state.AnnEnabled = *At(state, record_offset::AnnEnabled);
  state.Dt = DecodeExtended(At(state, record_offset::Dt));
  ParticleTable& t = state.Table;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    t.Present[slot] = *At(state, record_offset::Present + static_cast<std::size_t>(slot - 1));
  }
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    for (const ArrayField& field : kArrays) {
      (t.*field.values)[slot] = DecodeExtended(At(state, SlotOffset(field.offset, slot)));
    }
    t.AlignCopies(slot);
  }
}

}  // namespace orbenza
