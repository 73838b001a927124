#pragma once
// One integration step.

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

#include "dynamics/StepSettings.h"
#include "state/SimulationState.h"

namespace orbenza {

// Performs steps. Owns a fixed pool of worker threads (0 = default: the
// hardware threads the process may use, AvailableHardwareThreads; a request
// above 64 gets 64) that share the integration
// pass of each step and are joined before its commit. A requested count is
// used for every step; by default each step takes as many of the pool's
// threads as its formula and present slots are worth (ThreadChoice.h), one
// for a small system, and the others sleep. Every slot's sums are
// taken over ascending j by one thread, so the result does not depend on the
// number of threads. The values are bit for bit those of the law evaluated as
// written, three passes per step.
//
// Under Leapfrog and Yoshida4 the engine keeps the law's last evaluation and
// uses it as the next step's first one only while the positions, presence,
// parameters and formula settings are bit for bit those it was made from, so
// an edit, a load, a settings change or an annihilation between two steps
// makes it evaluate afresh; the results never depend on whether it kept one.
class StepEngine {
 public:
  explicit StepEngine(int threads = 0);
  ~StepEngine();
  StepEngine(const StepEngine&) = delete;
  StepEngine& operator=(const StepEngine&) = delete;

  // One step: increments `count`, integrates, commits, annihilates, and stores
  // `count` into state.TimeCounter. On an arithmetic fault of any evaluation
  // the scheme makes throws FloatingPointError naming the first faulting
  // operation in the written order of the evaluation, before the commit: X..Uz, Present and TimeCounter stay as
  // after the last complete step and the working copies are reset to them.
  // Allocates nothing. Any Dt is accepted, zero and negative included.
  void Step(SimulationState& state, const StepSettings& settings, std::int32_t& count);

  // The potential energy of a configuration, summed from the step's own pair
  // terms: -k (A[j] phi_j(r) + A[i] phi_i(r)) / 2 over the present pairs i < j
  // in ascending order, summed in blocks of kPotentialBlock pairs from 0 and
  // the blocks' sums added in order, so the same for any number of threads; the
  // pair's value is -k A phi exactly when both slots' phi and A agree. phi is
  // exp(-B/r) under E, -r^(B/r) under PE, and under PES (term1 + term6) +
  // term2 + ((term3 + term4) + term5) of the six-term radial function, from the
  // powers the step evaluates; a term the step leaves out is evaluated unless
  // it lies below a quarter of the last place of the pair's largest term.
  // `Faults` holds the fault flags its evaluation raised (0: `Value` is sound).
  // Pairs whose potentials are summed as one block (see Potential).
  static constexpr int kPotentialBlock = 16;
  struct Potential {
    Extended Value = 0;
    int Faults = 0;
    // The smallest pair distance and its pair (lowest i, then j, on a tie;
    // 0 with fewer than two slots), from the same distances.
    Extended MinDistance = 0;
    int MinI = 0, MinJ = 0;
    int DistanceFaults = 0;  // of comparing the distances
  };

  // The quantities of the state a step started from, taken in one pass over
  // the present slots before the commit (all masses 1): 0.5 sum |u|^2, sum u,
  // sum x cross u, the mean position, each summed over ascending slots, and
  // the potential; without `Kinematics` only the energies and the smallest
  // distance. Each quantity's fault flags are its own (0: sound).
  struct StartValues {
    int Present = 0;
    bool Kinematics = true;
    Potential Energy;
    Extended Kinetic = 0;
    Extended Momentum[3] = {}, AngularMomentum[3] = {}, Centre[3] = {};
    int KineticFaults = 0, MomentumFaults = 0, AngularFaults = 0, CentreFaults = 0;
  };

  // Off by default. When on, every step also sums the potential energy of the
  // positions it starts from (StartPotential) and takes the other quantities
  // of its start (StartQuantities; the momenta, angular momentum and centre
  // only with `kinematics`), at the cost of a few multiplications per pair and
  // one pass over the slots; the step's own results are the same either way.
  void SetPotentialOn(bool on, bool kinematics = true);
  bool PotentialOn() const;
  bool KinematicsOn() const;
  // The next step alone takes its start values, the momenta, angular
  // momentum and centre included, also while the potential is off. Under
  // Leapfrog and Yoshida4 a step that starts from a kept evaluation made
  // without the potential then takes none, rather than evaluating again.
  void WantStartOfNextStep();
  // With the potential on, after a step that completed: the potential of the
  // state that step started from (the state as after the previous step and
  // whatever happened in between). Empty before the first such step and after
  // a step that faulted.
  std::optional<Potential> StartPotential() const;
  // The same step's start values, with the potential.
  std::optional<StartValues> StartQuantities() const;
  // What the start values are of: the formula, the present slots ascending
  // and, per slot number, its values in the order of kStoredSlotValues.
  struct StartState {
    FormulaSettings Formula;
    int Count = 0;
    int Slots[kSlotCount] = {};
    Extended Values[kSlotCount + 1][kStoredSlotValues.size()] = {};
    // The same 80 bits (the padding of the storage left out).
    static bool SameBits(const Extended& a, const Extended& b) { return std::memcmp(&a, &b, 10) == 0; }
  };
  // With start values that include the momenta, angular momentum and centre,
  // the state they are of; else nullptr.
  const StartState* StartOf() const;
  // With start values (as StartOf): whether that step started from `state` under
  // `formula`, the same slots present with bit for bit the same positions,
  // velocities and parameters, so that the start values are those of `state`.
  // False without start values.
  bool StartedFrom(const SimulationState& state, const FormulaSettings& formula) const;
  // The potential of `state` under `formula` on its own, with the same pair
  // terms and the same sum as StartPotential. Changes no state and leaves the
  // caller's floating-point flags alone.
  Potential PotentialOf(const SimulationState& state, const FormulaSettings& formula);

  // The size of the pool: the most threads a step takes.
  int Threads() const;
  // The size of the pool of StepEngine(threads), without making one.
  static int PoolSize(int threads);
  // The threads the last step took (1 before the first step).
  int LastStepThreads() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace orbenza
