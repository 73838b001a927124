// Any bytes as a configuration file: ReadConfiguration, then LoadSnapshot.
// A file shorter than one record must be refused with the record untouched; a
// longer one loads its first record. Every loaded value must be the decoded
// value of its ten bytes, the working and draw copies must follow the
// positions and velocities, and a second save and load must change nothing.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "state/ConfigFile.h"
#include "state/Errors.h"
#include "state/ExtendedCodec.h"

namespace orbenza {
namespace {

// Compares values by their encoded bytes. With == on Extended a NaN would differ from itself and
// +0 would equal -0, so neither a kept NaN nor a lost sign could be checked.
struct Encoded {
  std::uint8_t bytes[kExtendedSize];
  bool operator==(const Encoded& other) const {
    return std::memcmp(bytes, other.bytes, kExtendedSize) == 0;
  }
};

Encoded Encode(Extended value) {
  Encoded out{};
  EncodeExtended(value, out.bytes);
  return out;
}

// What the value read from these ten bytes must be.
void CheckDecoded(const std::uint8_t* bytes, Extended value) {
  // memcpy takes the significand in the host's byte order, so this needs a little-endian host; the
  // two top bytes are joined by shifts instead. For -1 the significand is 0x8000000000000000 and
  // top is 0xBFFF: sign set, biased exponent 0x3FFF.
  std::uint64_t significand = 0;
  std::memcpy(&significand, bytes, 8);
  const unsigned top = bytes[8] | (unsigned{bytes[9]} << 8);
  const unsigned biased = top & 0x7FFFu;
  const bool negative = (top & 0x8000u) != 0;
  const bool integerBit = (significand >> 63) != 0;
  // The shift drops the integer bit, leaving the fraction. With biased 0x7FFF, significand
  // 0x8000000000000000 is infinity, while 0x8000000000000001 and 0 both have to read as NaN.
  const bool fractionZero = (significand << 1) == 0;
  // Tested before the cases split, so the sign has to survive for NaN too, and the magnitude
  // checks below may ignore it.
  FUZZ_CHECK(std::signbit(value) == negative, "sign of a decoded value");
  if (biased == 0x7FFF) {
    FUZZ_CHECK((integerBit && fractionZero) ? std::isinf(value) : std::isnan(value),
               "infinity or NaN");
    return;
  }
  // These encodings leave before the round trip, because the NaN they decode to need not encode to
  // the same bytes.
  if (biased != 0 && !integerBit) {
    FUZZ_CHECK(std::isnan(value), "an unnormal reads as NaN");
    return;
  }
  // For significand 2^63 the value is 2^63 x 2^-16445 = 2^-16382, the smallest normal number. Its
  // canonical form has exponent 1 instead of 0, so the value is compared and not the bytes.
  if (biased == 0 && integerBit) {
    // A pseudo-denormal: significand x 2^-16445, a value the hardware reads alike.
    FUZZ_CHECK(std::fabs(value) == std::ldexp(static_cast<Extended>(significand), -16445),
               "pseudo-denormal value");
    return;
  }
  // Canonical encodings come back bit for bit.
  Encoded expected{};
  std::memcpy(expected.bytes, bytes, kExtendedSize);
  FUZZ_CHECK(Encode(value) == expected, "canonical value round-trips");
#if LDBL_MANT_DIG == 64 && (defined(__x86_64__) || defined(__i386__))
  // Ten bytes are copied and compared, not sizeof(long double), because the padding after them has
  // no defined content.
  long double hardware = 0;
  std::memcpy(&hardware, bytes, kExtendedSize);
  FUZZ_CHECK(std::memcmp(&hardware, &value, kExtendedSize) == 0, "hardware reads the same value");
#endif
}

// Entry f here belongs to entry f of kFieldOffsets. The loop in CheckLoaded takes its bound from
// this array, so a field added here needs its offset at the same place there.
const SlotArray<Extended> ParticleTable::*const kFields[] = {
    &ParticleTable::A,  &ParticleTable::B,  &ParticleTable::C, &ParticleTable::D,
    &ParticleTable::F,  &ParticleTable::X,  &ParticleTable::Y, &ParticleTable::Z,
    &ParticleTable::Ux, &ParticleTable::Uy, &ParticleTable::Uz};
const std::size_t kFieldOffsets[] = {record_offset::A,  record_offset::B, record_offset::C,
                                     record_offset::D,  record_offset::F, record_offset::X,
                                     record_offset::Y,  record_offset::Z, record_offset::Ux,
                                     record_offset::Uy, record_offset::Uz};

// `record` is the raw input and not state.Record, so a mistake in filling the buffer can't hide
// one in decoding it.
void CheckLoaded(const SimulationState& state, const std::uint8_t* record) {
  CheckDecoded(record + record_offset::AnnDistance, state.AnnDistance);
  CheckDecoded(record + record_offset::Dt, state.Dt);
  FUZZ_CHECK(state.AnnEnabled == record[record_offset::AnnEnabled], "flag byte kept");
  const ParticleTable& t = state.Table;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    // Slots count from 1, the arrays in the record from 0: slot 3 has at = 2, so its values start
    // two encoded values past each field's offset.
    const std::size_t at = static_cast<std::size_t>(slot - 1);
    FUZZ_CHECK(t.Present[slot] == record[record_offset::Present + at], "present byte kept");
    for (std::size_t f = 0; f < std::size(kFields); ++f) {
      CheckDecoded(record + kFieldOffsets[f] + kExtendedSize * at, (t.*kFields[f])[slot]);
    }
    // Comparing encodings lets a position that loaded as NaN match its copy.
    const auto same = [](Extended a, Extended b) { return Encode(a) == Encode(b); };
    FUZZ_CHECK(same(t.NextX[slot], t.X[slot]) && same(t.NextY[slot], t.Y[slot]) &&
                   same(t.NextZ[slot], t.Z[slot]),
               "working positions follow the loaded positions");
    FUZZ_CHECK(same(t.NextUx[slot], t.Ux[slot]) && same(t.NextUy[slot], t.Uy[slot]) &&
                   same(t.NextUz[slot], t.Uz[slot]),
               "working velocities follow the loaded velocities");
    FUZZ_CHECK(same(t.DrawX[slot], t.X[slot]) && same(t.DrawY[slot], t.Y[slot]) &&
                   same(t.DrawZ[slot], t.Z[slot]),
               "draw coordinates follow the loaded positions");
  }
}

}  // namespace
}  // namespace orbenza

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbenza;
  const std::string name = fuzz::ScratchFolder() + "/input.orbz";
  fuzz::WriteFile(name, std::string_view(reinterpret_cast<const char*>(data), size));

  // A fresh state per input keeps earlier inputs out, and its zeroed record is what the check on a
  // refused file relies on.
  auto state = std::make_unique<SimulationState>();
  try {
    FUZZ_CHECK(ReadConfigurationIfPresent(*state, name), "an existing file opens");
  } catch (const IoError& e) {
    // A refusal is accepted for a short file alone, and with this exact message. Any other
    // exception type leaves the function and counts as a crash.
    FUZZ_CHECK(size < kConfigRecordSize, e.what());
    FUZZ_CHECK(std::string(e.what()) == "Read beyond end of file: " + name, e.what());
    for (std::uint8_t b : state->Record.Bytes) FUZZ_CHECK(b == 0, "record untouched");
    return 0;
  }
  FUZZ_CHECK(size >= kConfigRecordSize, "a short file was accepted");
  // Bytes after the first record are not looked at, so a longer file has to load as if it ended
  // there.
  FUZZ_CHECK(std::memcmp(state->Record.Bytes.data(), data, kConfigRecordSize) == 0,
             "the record holds the first bytes of the file");
  LoadSnapshot(*state);
  CheckLoaded(*state, data);

  // Saving what was loaded and loading it again changes no value.
  SaveSnapshot(*state);
  // The reference is the first save, not the input: unnormals and pseudo-denormals need not come
  // back as the bytes they were. It is a copy because the next SaveSnapshot writes into the same
  // buffer.
  const ConfigRecord saved = state->Record;
  // These bytes belong to no decoded value, so they have to match the input itself.
  FUZZ_CHECK(std::memcmp(saved.Bytes.data() + record_offset::Reserved1,
                         data + record_offset::Reserved1, 3) == 0 &&
                 std::memcmp(saved.Bytes.data() + record_offset::Reserved2,
                             data + record_offset::Reserved2, 4) == 0,
             "reserved bytes carried over");
  LoadSnapshot(*state);
  SaveSnapshot(*state);
  FUZZ_CHECK(state->Record.Bytes == saved.Bytes, "a second save gives the same record");
  return 0;
}
