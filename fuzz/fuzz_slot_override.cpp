// Any bytes as the value of `run --set [slots=LIST:]KEY=VALUE`: it is taken or
// refused with a UsageError that quotes it, nothing else. What is taken sets a
// finite value of one of A, B, C, D, F, on slots that the list names: applied
// to a state it changes exactly those present slots' field.

#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "Options.h"
#include "SlotOverrides.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbenza;
  const std::string text(reinterpret_cast<const char*>(data), size);
  cli::SlotOverride change;
  try {
    change = cli::ParseSlotOverride(text);
  } catch (const cli::UsageError& error) {
    const std::string message = error.what();
    FUZZ_CHECK(message.rfind("--set '", 0) == 0, message);
    return 0;
  }
  FUZZ_CHECK(change.Field != nullptr, text);
  FUZZ_CHECK(std::isfinite(change.Value), text);
  const bool listed = text.rfind("slots=", 0) == 0;

  SimulationState state;
  state.SlotCount = kSlotCount;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    state.Table.Present[slot] = slot % 3 != 0;
    state.Table.A[slot] = state.Table.B[slot] = state.Table.C[slot] = state.Table.D[slot] =
        state.Table.F[slot] = -1;
  }
  const SimulationState before = state;
  cli::ApplySlotOverrides(state, {change});
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const bool named = change.Slots[slot] != 0;
    FUZZ_CHECK(listed || named, "without a list every slot is named");
    const bool changes = named && before.Table.Present[slot] != 0;
    const Extended now = (state.Table.*change.Field)[slot];
    FUZZ_CHECK(changes ? now == change.Value : now == -1, text);
  }
  return 0;
}
