#pragma once
// The slot parameters of the built-in figures and of the examples, which are
// also the law's defaults (analysis::PairParameters): A 1, B 1, C 5, D 10, F 15.

#include "state/Extended.h"
#include "state/SimulationState.h"

namespace orbenza {

inline constexpr Extended kDefaultA = 1;
inline constexpr Extended kDefaultB = 1;
inline constexpr Extended kDefaultC = 5;
inline constexpr Extended kDefaultD = 10;
inline constexpr Extended kDefaultF = 15;

// Gives `slot` (1..60) of `table` the default parameters; nothing else changes.
inline void SetDefaultParameters(ParticleTable& table, int slot) {
  table.A[slot] = kDefaultA;
  table.B[slot] = kDefaultB;
  table.C[slot] = kDefaultC;
  table.D[slot] = kDefaultD;
  table.F[slot] = kDefaultF;
}

}  // namespace orbenza
