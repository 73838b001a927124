/*
 * Supplies the extended XYZ format to TextTrajectory, which decides when a frame is due and writes
 * the file. A frame is built whole from the state, step, settings and origin keys passed in, and
 * nothing is kept between calls.
 */
#include "XyzTrajectory.h"

#include "TextTrajectory.h"
#include "state/NumberText.h"
#include "views/SlotColours.h"

namespace orbenza::cli {

namespace {

// 21 significant digits, the shortest of plain and scientific notation.
std::string Number(Extended v) { return FormatSignificant(v, 21, '.'); }

// A frame: the count of present slots, the comment line, a line per present slot.
void AppendXyzFrame(std::string& text, const SimulationState& state, std::int64_t step,
                    const StepSettings& settings, const std::string& originKeys) {
  const bool taonMode = settings.Formula.TaonMode;
  int present = 0;
  // The count stands before the slot lines, so it takes a pass of its own. Both loops must use the
  // same IsPresent test, or the count would not match the lines that follow.
  for (int slot = 1; slot <= state.SlotCount; ++slot) present += state.IsPresent(slot) ? 1 : 0;
  text += std::to_string(present) + '\n';
  text += "Properties=type:S:1:pos:R:3:momenta:R:3:id:I:1 Time=" +
          Number(static_cast<Extended>(step) * state.Dt) + " step=" + std::to_string(step) +
          " orbenza=" ORBENZA_VERSION " " + originKeys + '\n';
  const ParticleTable& t = state.Table;
  for (int slot = 1; slot <= state.SlotCount; ++slot) {
    if (!state.IsPresent(slot)) continue;
    text += ClassName(SlotColourClass(state, slot, taonMode));
    for (Extended v : {t.X[slot], t.Y[slot], t.Z[slot], t.Ux[slot], t.Uy[slot], t.Uz[slot]}) {
      text += ' ';
      text += Number(v);
    }
    text += ' ' + std::to_string(slot) + '\n';
  }
}

}  // namespace

std::unique_ptr<RunOutput> MakeXyzTrajectory(const std::string& target, std::int64_t every) {
  // The header is empty because the origin keys go into the comment line of every frame instead.
  return std::make_unique<TextTrajectory>(
      target, every, [](const exchange::OutputOrigin&) { return std::string(); }, AppendXyzFrame);
}

}  // namespace orbenza::cli
