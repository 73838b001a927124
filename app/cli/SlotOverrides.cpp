/*
 * Turns the text of a --set option into a field, a value and a table of slot marks, and later
 * writes the value into a configuration. Parsing needs no configuration: it marks slots by number
 * alone, and whether a slot is present is looked at when the override is applied. The errors
 * raised here quote the whole option.
 */
#include "SlotOverrides.h"

#include <utility>

#include "Options.h"
#include "state/SlotRange.h"

namespace orbenza::cli {

namespace {

constexpr std::pair<const char*, SlotArray<Extended> ParticleTable::*> kParameters[] = {
    {"A", &ParticleTable::A}, {"B", &ParticleTable::B}, {"C", &ParticleTable::C},
    {"D", &ParticleTable::D}, {"F", &ParticleTable::F}};

[[noreturn]] void Reject(const std::string& text, const std::string& why) {
  throw UsageError("--set '" + text + "': " + why);
}

int SlotNumber(const std::string& part, const std::string& text) {
  try {
    return static_cast<int>(ParseCount(part, 1, kSlotCount, "slot"));
  } catch (const UsageError&) {
    Reject(text, "'" + part + "' is not a slot number 1..60");
  }
}

SlotArray<std::uint8_t> ParseSlotList(const std::string& list, const std::string& text) {
  SlotArray<std::uint8_t> slots{};
  std::size_t at = 0;
  // The <= lets an empty list or a trailing comma yield an empty item, which then goes to
  // SlotNumber instead of being passed over. For "3,7,20-24" (9 characters) `at` goes 0, 2, 4 and
  // then 10, which ends the loop.
  while (at <= list.size()) {
    std::size_t comma = list.find(',', at);
    if (comma == std::string::npos) comma = list.size();
    const std::string item = list.substr(at, comma - at);
    const std::size_t dash = item.find('-');
    const int first = SlotNumber(item.substr(0, dash), text);
    const int last = dash == std::string::npos ? first : SlotNumber(item.substr(dash + 1), text);
    if (last < first) Reject(text, "the range '" + item + "' runs backwards");
    for (int slot = first; slot <= last; ++slot) slots[slot] = 1;
    at = comma + 1;
  }
  return slots;
}

}  // namespace

SlotOverride ParseSlotOverride(const std::string& text) {
  SlotOverride result;
  std::string assignment = text;
  if (text.rfind("slots=", 0) == 0) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) Reject(text, "expected slots=LIST:KEY=VALUE");
    // 6 is the length of "slots=". In "slots=3,7:A=1.5" the colon is at 9, so the list is the 3
    // characters "3,7" and "A=1.5" remains.
    result.Slots = ParseSlotList(text.substr(6, colon - 6), text);
    assignment = text.substr(colon + 1);
  } else {
    result.Slots.Fill(1);
  }
  const std::size_t eq = assignment.find('=');
  if (eq == std::string::npos) Reject(text, "expected KEY=VALUE");
  const std::string key = assignment.substr(0, eq);
  for (const auto& [name, field] : kParameters)
    if (key == name) result.Field = field;
  if (result.Field == nullptr) Reject(text, "unknown key '" + key + "' (A, B, C, D or F)");
  result.Value = ParseFiniteOption(assignment.substr(eq + 1), "--set '" + text + "'");
  return result;
}

void ApplySlotOverrides(SimulationState& state, const std::vector<SlotOverride>& overrides) {
  // Overrides run in the outer loop, so where two name the same field and slot the later value
  // stays.
  for (const SlotOverride& change : overrides)
    ForEachPresentSlot(state, [&](int slot) {
      if (change.Slots[slot] != 0) (state.Table.*change.Field)[slot] = change.Value;
    });
}

}  // namespace orbenza::cli
