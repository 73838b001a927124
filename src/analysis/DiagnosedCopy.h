#pragma once
// What a diagnosis beside a run needs: the part of a state that Diagnose and
// the energy ledger read, copied cheaply on the run's thread, and how many
// threads can diagnose beside a step engine.

#include <cstdint>

#include "state/SimulationState.h"
#include "state/SlotArray.h"

namespace orbenza::analysis {

// Copies into `to` the slot count, Dt and the presence of `from`, and the
// parameters, positions and velocities of the slots present in `from` or in
// `before` (the presence of the state copied last: slots an annihilation has
// just removed, whose energy the ledger books). Every other value of `to` is
// left as it was.
void CopyDiagnosed(const SimulationState& from, const SlotArray<std::uint8_t>& before,
                   SimulationState& to);

// Threads that diagnose beside a step engine of `engineThreads` threads: the
// processors this process may use that are left over, at least 1, at most 2.
// Two keep up with the engine at every size (on 60 slots under PES a diagnosis
// costs about as much as a step on one thread); more only take the engine's
// threads off their cores and slow the run.
int DiagnosticsWorkers(int engineThreads);

}  // namespace orbenza::analysis
