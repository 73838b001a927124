/*
 * Decides from the parameters and the Cool switch alone, without computing a step, whether energy
 * and momentum are conserved. CheckConservation compares present slots with the first present one
 * in the parameters that UsedParameters selects, then joins the reasons it found into one text.
 */
#include "analysis/Conservation.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orbenza::analysis {

namespace {

// Tells +0 from -0, which == takes as equal. A NaN differs even from itself.
bool SameValue(Extended a, Extended b) { return a == b && std::signbit(a) == std::signbit(b); }

struct Parameter {
  const char* Name;
  SlotArray<Extended> ParticleTable::*Values;
};

// The parameters that enter the law under `f`, in the order A to F.
std::vector<Parameter> UsedParameters(const FormulaSettings& f) {
  std::vector<Parameter> used = {{"A", &ParticleTable::A}};
  const bool pes = f.Formula == FormulaKind::PES;
  // Omit2 drops B only under PES; under the other formulas B stays whatever the flag says.
  if (!pes || !f.Omit2) used.push_back({"B", &ParticleTable::B});
  if (pes && !f.Omit35) {
    used.push_back({"C", &ParticleTable::C});
    used.push_back({"D", &ParticleTable::D});
    used.push_back({"F", &ParticleTable::F});
  }
  return used;
}

}  // namespace

Conservation CheckConservation(const SimulationState& state, const FormulaSettings& settings,
                               bool cool) {
  Conservation c;
  std::vector<std::string> reasons;
  const ParticleTable& t = state.Table;
  const int count = std::min(state.SlotCount, kSlotCount);
  int first = 0;
  // Ends at the first slot that differs, so one pair at most is named: if slots 1 and 2 agree and
  // 4 has another B, the text is "slots 1 and 4 differ in B".
  for (int i = 1; i <= count && reasons.empty(); ++i) {
    if (t.Present[i] == 0) continue;
    if (first == 0) {
      first = i;
      continue;
    }
    std::string differing;
    for (const Parameter& p : UsedParameters(settings)) {
      if (SameValue((t.*p.Values)[first], (t.*p.Values)[i])) continue;
      differing += differing.empty() ? "" : ", ";
      differing += p.Name;
    }
    if (!differing.empty())
      reasons.push_back("slots " + std::to_string(first) + " and " + std::to_string(i) +
                        " differ in " + differing);
  }
  if (cool) reasons.push_back("Cool is on");
  c.Conserved = reasons.empty();
  for (const std::string& reason : reasons) c.Reason += (c.Reason.empty() ? "" : "; ") + reason;
  return c;
}

std::string ConservationText(const Conservation& conservation) {
  return conservation.Conserved ? "yes" : "no (" + conservation.Reason + ")";
}

}  // namespace orbenza::analysis
