#pragma once
// Randomised configurations and settings for tests that compare two ways of
// computing the same thing: random positions, velocities and parameters with
// significand bits beyond a double's, a few close pairs, random Dt and
// annihilation settings.

#include <random>

#include "dynamics/StepSettings.h"
#include "state/SimulationState.h"
#include "../dynamics/Slots.h"

namespace orbenza::testing {

enum class Parameters { Differing, Defaults, FewValues };

class Randomiser {
 public:
  explicit Randomiser(unsigned seed) : rng_(seed) {}

  // Uniform in [lo, hi), with significand bits beyond a double's.
  Extended Uniform(Extended lo, Extended hi) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const Extended fine =
        static_cast<Extended>(u(rng_)) + static_cast<Extended>(u(rng_)) * 1.1102230246251565e-16L;
    return lo + (hi - lo) * fine;
  }
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  StepSettings Settings() {
    StepSettings s;
    s.Formula.Formula = static_cast<FormulaKind>(Below(3));
    s.Formula.TaonMode = Chance(0.5);
    s.Formula.Omit16 = Chance(0.3);
    s.Formula.Omit2 = Chance(0.3);
    s.Formula.Omit35 = Chance(0.3);
    s.Cool = Chance(0.4);
    return s;
  }

  Extended Parameter(Parameters kind, Extended fallback) {
    static const Extended few[] = {1, 5, 10, 15, 2.5L};
    switch (kind) {
      case Parameters::Differing:
        return Uniform(0.5L, 20);
      case Parameters::Defaults:
        return fallback;
      case Parameters::FewValues:
        return few[Below(5)];
    }
    return fallback;
  }

  SimulationState Configuration(int slots, Parameters kind) {
    SimulationState state = EmptyState();
    for (int placed = 0; placed < slots;) {
      const int i = 1 + Below(kSlotCount);
      if (state.IsPresent(i)) continue;
      ++placed;
      Place(state, i, Uniform(-3, 3), Uniform(-3, 3), Uniform(-3, 3),
                     kind == Parameters::Differing ? Uniform(0.5L, 2) : 1, Parameter(kind, 1),
                     Parameter(kind, 5), Parameter(kind, 10), Parameter(kind, 15));
      SetVelocity(state, i, Uniform(-0.5L, 0.5L), Uniform(-0.5L, 0.5L),
                           Uniform(-0.5L, 0.5L));
    }
    // A few close pairs, so that annihilation has work to do.
    for (int i = 1; i + 1 <= kSlotCount; i += 2) {
      if (state.IsPresent(i) && state.IsPresent(i + 1) && Chance(0.3)) {
        ParticleTable& t = state.Table;
        t.X[i + 1] = t.NextX[i + 1] = t.X[i] + Uniform(-0.05L, 0.05L);
        t.Y[i + 1] = t.NextY[i + 1] = t.Y[i] + Uniform(-0.05L, 0.05L);
        t.Z[i + 1] = t.NextZ[i + 1] = t.Z[i] + Uniform(-0.05L, 0.05L);
      }
    }
    state.Dt = Chance(0.1) ? (Chance(0.5) ? 0 : -0.001L) : Uniform(0.0001L, 0.004L);
    state.AnnEnabled = Chance(0.5) ? 1 : 0;
    static const Extended distances[] = {0.01L, 0.05L, 0.3L, 0};
    state.AnnDistance = distances[Below(4)];
    return state;
  }

 private:
  std::mt19937 rng_;
};

}  // namespace orbenza::testing
