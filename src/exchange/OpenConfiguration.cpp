/*
 * Loads a configuration into the state, makes it ready to run and chooses the run's settings.
 */
#include "exchange/OpenConfiguration.h"

#include "state/ConfigFile.h"

namespace orbenza::exchange {

void PrepareRun(SimulationState& state) {
  state.SlotCount = kSlotCount;
  state.TimeCounter = 0;
  state.DisplayMode = false;
  for (int slot = 1; slot <= kSlotCount; ++slot) state.Table.AlignCopies(slot);
}

void OpenConfiguration(SimulationState& state, const std::string& name) {
  state.SlotCount = kSlotCount;
  state.CurrentFileName = name;
  ReadConfiguration(state, name);
  LoadSnapshot(state);
  // Must follow LoadSnapshot: it aligns the working copies with the table, which holds the file's
  // values only then.
  PrepareRun(state);
}

ChosenRunSettings LoadForRun(SimulationState& state, const std::string& name,
                             const GivenRunSettings& given, KeptRunSettings kept,
                             const std::string& givenSource) {
  OpenConfiguration(state, name);
  // With Ignore the settings file is not read, and an empty load goes into the choice instead.
  const RunSettingsLoad load =
      kept == KeptRunSettings::Use ? LoadRunSettings(name) : RunSettingsLoad{};
  return ChooseRunSettings(given, load, givenSource);
}

}  // namespace orbenza::exchange
