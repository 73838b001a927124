#include "analysis/DiagnosedCopy.h"

#include <algorithm>

#include "dynamics/ThreadChoice.h"

namespace orbenza::analysis {

void CopyDiagnosed(const SimulationState& from, const SlotArray<std::uint8_t>& before,
                   SimulationState& to) {
  to.SlotCount = from.SlotCount;
  to.Dt = from.Dt;
  const ParticleTable& f = from.Table;
  ParticleTable& t = to.Table;
  t.Present = f.Present;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    if (f.Present[slot] == 0 && before[slot] == 0) continue;
    t.A[slot] = f.A[slot], t.B[slot] = f.B[slot], t.C[slot] = f.C[slot];
    t.D[slot] = f.D[slot], t.F[slot] = f.F[slot];
    t.X[slot] = f.X[slot], t.Y[slot] = f.Y[slot], t.Z[slot] = f.Z[slot];
    t.Ux[slot] = f.Ux[slot], t.Uy[slot] = f.Uy[slot], t.Uz[slot] = f.Uz[slot];
  }
}

int DiagnosticsWorkers(int engineThreads) {
  return std::clamp(AvailableHardwareThreads() - engineThreads - 1, 1, 2);
}

}  // namespace orbenza::analysis
