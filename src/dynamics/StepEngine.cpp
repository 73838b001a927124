#include <algorithm>
#include <chrono>
#include <cmath>
#include <cfenv>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "dynamics/CheckedLaw.h"
#include "dynamics/FaultFlags.h"
#include "dynamics/PairTerms.h"
#include "dynamics/PesPair.h"
#include "dynamics/StepEngine.h"
#include "dynamics/StepRules.h"
#include "dynamics/TermBounds.h"
#include "dynamics/ThreadChoice.h"
#include "dynamics/WorkerPool.h"
#include "state/SlotRange.h"

namespace orbenza {
namespace {

constexpr int kMaxThreads = 64;
constexpr int kSide = kSlotCount + 1;  // pair tables are indexed [i][j] by slot number

int ChooseThreads(int requested) {
  if (requested > 0) return std::min(requested, kMaxThreads);
  return std::clamp(AvailableHardwareThreads(), 1, kMaxThreads);
}

// Power(10, -14) * 125 * 0.09 * 75, with the arguments read at run time so that
// the library's own exp and ln give the value, as in every other Power.
Extended PesConstant() {
  FlagScope scope;
  volatile Extended ten = 10;
  volatile Extended exponent = -14;
  return Power(ten, exponent) * 125.0L * law::kQ * 75.0L;
}

// Power(10, -14) * 125: the constant of the radial function's term 6.
Extended Term6Constant() {
  FlagScope scope;
  volatile Extended ten = 10;
  volatile Extended exponent = -14;
  return Power(ten, exponent) * 125.0L;
}

// Both values of an ordered pair: `ji` for j acting on i (with j's parameter),
// `ij` for i acting on j; computed once when the parameters agree.
template <typename Fn>
void BothDirections(Extended paramJ, Extended paramI, Fn value, Extended& ji, Extended& ij) {
  ji = value(paramJ);
  ij = fast::SameParameter(paramI, paramJ) ? ji : value(paramI);
}

// The ten bytes of an 80-bit value (the padding of its storage left out),
// copied and compared as integers.
struct Bits {
  std::uint64_t Significand = 0;
  std::uint16_t SignExponent = 0;
  bool operator==(const Bits&) const = default;
};
Bits BitsOf(const Extended& v) {
  Bits b;
  std::memcpy(&b.Significand, &v, 8);
  std::memcpy(&b.SignExponent, reinterpret_cast<const char*>(&v) + 8, 2);
  return b;
}

}  // namespace

struct StepEngine::Impl {
  explicit Impl(int threads)
      : fixedThreads(threads > 0),
        pool(ChooseThreads(threads)),
        tuner(pool.Size()),
        pesConstant(PesConstant()),
        term6Constant(Term6Constant()),
        r(Table()),
        rInv2(Table()),
        oneMinusLnR(Table()),
        termOnFirst(Table()),
        termOnSecond(Table()),
        faults(static_cast<std::size_t>(pool.Size())),
        potentialFaults(static_cast<std::size_t>(pool.Size())),
        leapfrog(CoefficientsOf(Integrator::Leapfrog)),
        yoshida4(CoefficientsOf(Integrator::Yoshida4)) {}

  // Inputs of the step in progress: the present slots' numbers ascending in
  // present[0..presentCount-1], and CoolFactor of the settings.
  SimulationState* state = nullptr;
  StepSettings settings;
  Extended cool = 1;
  int present[kSlotCount] = {};
  int presentCount = 0;
  // The threads of the step in progress: the whole pool when a count was
  // asked for, else the tuner's choice (ThreadChoice.h).
  const bool fixedThreads;
  int parts = 1;

  WorkerPool pool;
  ThreadTuner tuner;
  const Extended pesConstant;
  const Extended term6Constant;
  // Per slot: the G values' parameter terms for B, C, D, F.
  fast::ParamTerms params[kSide][4];
  // Per pair of slots i < j, at [i][j]: r, r^-2, 1 - ln r, and the ordered
  // terms of j acting on i and of i acting on j (E: exp(-B/r); PE: r^(B/r);
  // PES: (T1 + T2) + T3, with the acting slot's parameters). Each pair writes
  // only its own entries of row i.
  // Left uninitialised: an entry is read only after its pair wrote it, and a
  // small system touches few of them, which keeps an engine cheap to make.
  static std::unique_ptr<Extended[]> Table() { return std::unique_ptr<Extended[]>(new Extended[kSide * kSide]); }
  std::unique_ptr<Extended[]> r, rInv2, oneMinusLnR, termOnFirst, termOnSecond;
  // With potentialPass, per block of kPairBlock pairs in the order Pairs
  // numbers them (a thread's unit of work): the sum from 0 of its pairs'
  // potentials in that order, and its smallest distance as a scan in that
  // order finds it (the first pair's, unless a later one is smaller; NaN
  // never smaller). SumPotential adds the blocks up in order, so the sum does
  // not depend on the number of threads.
  static constexpr long kPairBlock = kPotentialBlock;
  static constexpr int kMaxBlocks =
      static_cast<int>((kSlotCount * (kSlotCount - 1) / 2 + kPairBlock - 1) / kPairBlock);
  struct PairBlock {
    Extended Sum = 0;
    Extended FirstR = 0;
    Extended MinR = 0;
    int FirstI = 0, FirstJ = 0;
    int MinI = 0, MinJ = 0;  // over the distances that are numbers; 0: none
    bool AnyNaN = false;
  };
  PairBlock blocks[kMaxBlocks];
  // Per slot: the new velocity and position, committed once the step is sound.
  checked::Motion motion[kSide];
  // Per participant: the fault flags its share of the step raised.
  std::vector<int> faults;
  // Per participant: the fault flags of the terms only the potential needs.
  std::vector<int> potentialFaults;

  // Whether steps sum the potential of their start (SetPotentialOn); whether
  // the evaluation in progress does (potentialPass) and whether it only makes
  // the pair terms (pairsOnly, for PotentialOf).
  bool potentialOn = false;
  bool kinematicsOn = true;  // the start values include momenta, angular momentum, centre
  bool onceWanted = false;   // WantStartOfNextStep
  // Of the step in progress: whether it takes its start values, and with
  // the momenta, angular momentum and centre.
  bool stepPotential = false;
  bool stepKinematics = false;
  bool potentialPass = false;
  bool pairsOnly = false;
  // The potential of the last evaluation made with potentialPass.
  Potential lastPotential;
  // The potential of the last step's start, while valid.
  std::optional<Potential> started;
  // Under Leapfrog and Yoshida4, the potential at the positions of the kept
  // evaluation, when it was summed.
  std::optional<Potential> keptPotential;
  // The potential of the start of the step in progress, once summed.
  std::optional<Potential> stepStart;
  // The start values of the last step, with `started`.
  StartValues startValues;
  // The kinematic quantities of the committed state into startValues.
  void StartSums();
  // What the start values are of, with `started`.
  StartState startState;
  void RecordStart();

  // The positions the pair terms and the sums read: the committed X, Y, Z, or
  // a stage of a Leapfrog or Yoshida4 step.
  const SlotArray<Extended>* pos[3] = {};
  SlotArray<Extended> stage[3];
  // Per slot, the sums of the law along x, y, z at `pos`, when the pass only
  // evaluates (Leapfrog, Yoshida4) instead of taking an Euler step.
  bool evaluateOnly = false;
  Extended acc[kSide][3] = {};
  // While keptValid, acc[] holds the last evaluation of a Leapfrog or Yoshida4
  // step, made from these: reused while the state and the law are the same.
  bool keptValid = false;
  FormulaSettings keptFormula;
  Bits keptValues[kSide][8] = {};  // per present slot: X, Y, Z, A, B, C, D, F
  SlotArray<std::uint8_t> keptPresent;

  const SchemeCoefficients leapfrog, yoshida4;

  // The law at `pos` into acc[]: the fault flags raised. With potentialPass
  // also the potential at `pos` into lastPotential.
  int Evaluate();
  // The potential from the pair tables of the evaluation just made.
  Potential SumPotential() const;
  bool SamePhi(int i, int j) const;
  // With potentialPass, before the pool runs: phiClassOf[n], the first n' <= n
  // with the phi of present[n], and presentIndex[slot] = n.
  void ClassifySlots();
  int phiClassOf[kSlotCount] = {};
  // With phiClassOf: the first n' <= n with the phi and the A of present[n].
  int bothClassOf[kSlotCount] = {};
  // -k (A[j] phi_j + A[i] phi_i) / 2 of present[a] and present[b], a < b,
  // with phi_j and phi_i of the pair's distance.
  Extended PairPotential(int a, int b, Extended phiJ, Extended phiI) const;
  // PairPotential and the distance of the pair numbered `index` into the
  // block in progress, `block` (written to blocks[] by Pairs once complete);
  // with `bracket`, its fault flags are the potential's, taken off the step's.
  void PotentialOfPair(int a, int b, long index, const Extended (&phi)[2], int participant,
                       bool bracket, PairBlock& block);
  int presentIndex[kSide] = {};
  // Leapfrog or Yoshida4 into motion[]; false when a fault flag was raised.
  bool SchemeStep();
  bool KeptMatches() const;
  void Keep();

  static std::size_t At(int i, int j) { return static_cast<std::size_t>(i * kSide + j); }

  static void Task(void* context, int participant) {
    static_cast<Impl*>(context)->Work(participant);
  }

  void Work(int participant);
  // PES only: params of the present slots present[first..last-1].
  void SlotTerms(int first, int last);
  // With `bracket`, the flags of the terms that only the potential needs are
  // told from the step's pair by pair.
  // With potentialPass also phi of j's and of i's parameters at the pair's
  // distance into `phi` (phi[1] only when their phi differ).
  void PairTermsOf(int i, int j, int participant, bool bracket, Extended (&phi)[2]);
  void PesTerms(int i, int j, Extended dist, Extended& ji, Extended& ij, int participant,
                bool bracket, Extended (&phi)[2]);
  void Pairs(int participant);
  // The sums of the law on present[first..last-1]; with kEuler the Euler step
  // into motion[], else the sums into acc[].
  template <FormulaKind kFormula, bool kEuler>
  void Integrate(int first, int last);
};

void StepEngine::Impl::Work(int participant) {
  ClearFlags();
  const int n = presentCount;
  const int slotFirst = n * participant / parts;
  const int slotLast = n * (participant + 1) / parts;
  if (settings.Formula.Formula == FormulaKind::PES) {
    if (n >= 2) SlotTerms(slotFirst, slotLast);
    pool.Barrier();
  }
  potentialFaults[static_cast<std::size_t>(participant)] = 0;
  Pairs(participant);
  if (pairsOnly) {
    faults[static_cast<std::size_t>(participant)] = RaisedFaults();
    return;
  }
  pool.Barrier();
  switch (settings.Formula.Formula) {
    case FormulaKind::E:
      evaluateOnly ? Integrate<FormulaKind::E, false>(slotFirst, slotLast)
                   : Integrate<FormulaKind::E, true>(slotFirst, slotLast);
      break;
    case FormulaKind::PE:
      evaluateOnly ? Integrate<FormulaKind::PE, false>(slotFirst, slotLast)
                   : Integrate<FormulaKind::PE, true>(slotFirst, slotLast);
      break;
    case FormulaKind::PES:
      evaluateOnly ? Integrate<FormulaKind::PES, false>(slotFirst, slotLast)
                   : Integrate<FormulaKind::PES, true>(slotFirst, slotLast);
      break;
  }
  faults[static_cast<std::size_t>(participant)] = RaisedFaults();
}

void StepEngine::Impl::SlotTerms(int first, int last) {
  const FormulaSettings& f = settings.Formula;
  const ParticleTable& t = state->Table;
  for (int n = first; n < last; ++n) {
    const int j = present[n];
    if (!f.Omit2) params[j][0] = fast::MakeParamTerms(t.B[j]);
    if (!f.Omit35) {
      const Extended values[3] = {t.C[j], t.D[j], t.F[j]};
      for (int k = 0; k < 3; ++k) {
        int same = -1;
        for (int m = 0; m < k && same < 0; ++m)
          if (fast::SameParameter(values[m], values[k])) same = m;
        params[j][k + 1] = same >= 0 ? params[j][same + 1] : fast::MakeParamTerms(values[k]);
      }
    }
  }
}

void StepEngine::Impl::Pairs(int participant) {
  // Unordered pairs (a, b), a < b, of present slots, numbered row by row and
  // dealt out in small blocks in turn, which balances pairs of unequal cost.
  const long pairs = static_cast<long>(presentCount) * (presentCount - 1) / 2;
  const auto terms = [&](bool bracket) {
    long index = 0;
    PairBlock block;  // in progress, kept here: a block is written out once
    for (int a = 0; a < presentCount - 1; ++a) {
      for (int b = a + 1; b < presentCount; ++b, ++index) {
        if ((index / kPairBlock) % parts != participant) continue;
        Extended phi[2] = {0, 0};
        PairTermsOf(present[a], present[b], participant, bracket, phi);
        if (!potentialPass) continue;
        PotentialOfPair(a, b, index, phi, participant, bracket, block);
        if (index % kPairBlock == kPairBlock - 1 || index == pairs - 1)
          blocks[index / kPairBlock] = block;
      }
    }
  };
  // With the potential, what it evaluates on its own may raise flags that
  // are no fault of the step. They are told apart only when some fault flag
  // was raised at all: then these pairs are evaluated again, pair by pair, to
  // the same values.
  const int raisedBefore = potentialPass ? RaisedFaults() : 0;
  terms(false);
  if (potentialPass && (RaisedFaults() & ~raisedBefore) != 0) {
    std::feclearexcept(kFaultFlags & ~raisedBefore);
    terms(true);
  }
}

void StepEngine::Impl::PotentialOfPair(int a, int b, long index, const Extended (&phi)[2],
                                       int participant, bool bracket, PairBlock& block) {
  const int before = bracket ? RaisedFaults() : 0;
  const int i = present[a], j = present[b];
  const Extended dist = r[At(i, j)];
  const bool first = index % kPairBlock == 0;
  if (first) {
    block.FirstR = dist;
    block.FirstI = i;
    block.FirstJ = j;
    block.MinI = 0;
    block.AnyNaN = false;
  }
  if (std::isnan(dist)) {
    block.AnyNaN = true;
  } else if (block.MinI == 0 || std::isless(dist, block.MinR)) {
    block.MinR = dist;
    block.MinI = i;
    block.MinJ = j;
  }
  block.Sum = (first ? 0.0L : block.Sum) + PairPotential(a, b, phi[0], phi[1]);
  if (!bracket) return;
  const int added = RaisedFaults() & ~before;
  if (added != 0) {
    potentialFaults[static_cast<std::size_t>(participant)] |= added;
    std::feclearexcept(added);
  }
}

Extended StepEngine::Impl::PairPotential(int a, int b, Extended phiJ, Extended phiI) const {
  const ParticleTable& t = state->Table;
  const int i = present[a], j = present[b];
  const Extended k = PairSign(i, j, settings.Formula);
  // (A phi + A phi) / 2 is A phi exactly, without the overflow of the sum.
  if (bothClassOf[a] == bothClassOf[b]) return -k * (t.A[j] * phiJ);
  if (phiClassOf[a] == phiClassOf[b]) phiI = phiJ;
  return -k * ((t.A[j] * phiJ + t.A[i] * phiI) / 2);
}

void StepEngine::Impl::PairTermsOf(int i, int j, int participant, bool bracket,
                                   Extended (&phi)[2]) {
  const ParticleTable& t = state->Table;  // parameters
  const FormulaSettings& f = settings.Formula;
  const SlotArray<Extended>& x = *pos[0];
  const SlotArray<Extended>& y = *pos[1];
  const SlotArray<Extended>& z = *pos[2];
  const Extended dX = x[i] - x[j];
  const Extended dY = y[i] - y[j];
  const Extended dZ = z[i] - z[j];
  const Extended dist = std::sqrt(dX * dX + dY * dY + dZ * dZ);
  r[At(i, j)] = dist;
  Extended& ji = termOnFirst[At(i, j)];
  Extended& ij = termOnSecond[At(i, j)];
  switch (f.Formula) {
    case FormulaKind::E: {
      rInv2[At(i, j)] = std::exp(-2.0L * std::log(dist));
      BothDirections(
          t.B[j], t.B[i], [dist](Extended B) { return std::exp(-B / dist); }, ji, ij);
      phi[0] = ji;
      phi[1] = ij;
      break;
    }
    case FormulaKind::PE: {
      const Extended lnR = std::log(dist);
      rInv2[At(i, j)] = std::exp(-2.0L * lnR);
      oneMinusLnR[At(i, j)] = 1.0L - lnR;
      BothDirections(
          t.B[j], t.B[i], [dist, lnR](Extended B) { return std::exp(B / dist * lnR); }, ji, ij);
      phi[0] = -ji;
      phi[1] = -ij;
      break;
    }
    case FormulaKind::PES:
      PesTerms(i, j, dist, ji, ij, participant, bracket, phi);
      break;
  }
}

void StepEngine::Impl::PesTerms(int i, int j, Extended dist, Extended& ji, Extended& ij,
                                int participant, bool bracket, Extended (&phi)[2]) {
  const ParticleTable& t = state->Table;
  const FormulaSettings& f = settings.Formula;
  if (f.Omit2 && f.Omit35) {
    fast::T1Powers powers;
    ji = (f.Omit16 ? 0.0L : fast::GroupT1(dist, ModeSign(f), pesConstant, powers)) + 0.0L + 0.0L;
    ij = ji;
    if (potentialPass) {
      const Extended group16 =
          f.Omit16 ? 0.0L : ModeSign(f) * powers.sPower + -(term6Constant * powers.qPower);
      phi[0] = (group16 + 0.0L) + 0.0L;
      phi[1] = phi[0];
    }
    return;
  }
  const Extended values[8] = {t.B[j], t.C[j], t.D[j], t.F[j], t.B[i], t.C[i], t.D[i], t.F[i]};
  const fast::ParamTerms* const terms[8] = {&params[j][0], &params[j][1], &params[j][2],
                                            &params[j][3], &params[i][0], &params[i][1],
                                            &params[i][2], &params[i][3]};
  fast::PesPair pair(f, dist, pesConstant, values, terms);
  ji = pair.Sum(0);
  ij = pair.Sum(4);
  if (potentialPass) {
    // The terms evaluated for the potential alone may raise flags that the
    // step's did not: those are the potential's, taken off the step's.
    const int before = bracket ? RaisedFaults() : 0;
    phi[0] = pair.Phi(0, term6Constant);
    // Equal phi: the sum reads phi_j alone.
    if (phiClassOf[presentIndex[i]] != phiClassOf[presentIndex[j]])
      phi[1] = pair.Phi(4, term6Constant);
    if (!bracket) return;
    const int added = RaisedFaults() & ~before;
    if (added != 0) {
      potentialFaults[static_cast<std::size_t>(participant)] |= added;
      std::feclearexcept(added);
    }
  }
}

template <FormulaKind kFormula, bool kEuler>
void StepEngine::Impl::Integrate(int first, int last) {
  const ParticleTable& t = state->Table;
  const SlotArray<Extended>& x = *pos[0];
  const SlotArray<Extended>& y = *pos[1];
  const SlotArray<Extended>& z = *pos[2];
  const FormulaSettings& f = settings.Formula;
  const Extended dt = state->Dt;
  for (int n = first; n < last; ++n) {
    const int i = present[n];
    Extended sx = 0, sy = 0, sz = 0;
    for (int m = 0; m < presentCount; ++m) {
      const int j = present[m];
      if (j == i) continue;
      const Extended dX = x[i] - x[j];
      const Extended dY = y[i] - y[j];
      const Extended dZ = z[i] - z[j];
      const Extended k = PairSign(i, j, f);
      const std::size_t u = i < j ? At(i, j) : At(j, i);
      const Extended dist = r[u];
      const Extended value = i < j ? termOnFirst[u] : termOnSecond[u];
      if constexpr (kFormula == FormulaKind::E) {
        const Extended inv2 = rInv2[u];
        const Extended A = t.A[j], B = t.B[j];
        sx = sx + k * dX / dist * inv2 * A * B * value;
        sy = sy + k * dY / dist * inv2 * A * B * value;
        sz = sz + k * dZ / dist * inv2 * A * B * value;
      } else if constexpr (kFormula == FormulaKind::PE) {
        const Extended inv2 = rInv2[u];
        const Extended oml = oneMinusLnR[u];
        const Extended A = t.A[j], B = t.B[j];
        sx = sx - k * dX / dist * inv2 * A * B * value * oml;
        sy = sy - k * dY / dist * inv2 * A * B * value * oml;
        sz = sz - k * dZ / dist * inv2 * A * B * value * oml;
      } else {
        const Extended A = t.A[j];
        sx = sx + k * dX / dist * A * value;
        sy = sy + k * dY / dist * A * value;
        sz = sz + k * dZ / dist * A * value;
      }
    }
    if constexpr (!kEuler) {
      acc[i][0] = sx;
      acc[i][1] = sy;
      acc[i][2] = sz;
      continue;
    }
    const Extended sums[3] = {sx, sy, sz};
    const Extended nextU[3] = {t.NextUx[i], t.NextUy[i], t.NextUz[i]};
    const Extended nextP[3] = {t.NextX[i], t.NextY[i], t.NextZ[i]};
    for (int a = 0; a < 3; ++a) {
      const Extended force = sums[a] * dt;
      const Extended u = cool * (nextU[a] + force);
      motion[i].U[a] = u;
      motion[i].P[a] = nextP[a] + u * dt;
    }
  }
}

StepEngine::StepEngine(int threads) : impl_(std::make_unique<Impl>(threads)) {}

StepEngine::~StepEngine() = default;

int StepEngine::Threads() const { return impl_->pool.Size(); }

int StepEngine::PoolSize(int threads) { return ChooseThreads(threads); }

int StepEngine::LastStepThreads() const { return impl_->parts; }

void StepEngine::SetPotentialOn(bool on, bool kinematics) {
  impl_->potentialOn = on;
  impl_->kinematicsOn = kinematics;
}

bool StepEngine::PotentialOn() const { return impl_->potentialOn; }

bool StepEngine::KinematicsOn() const { return impl_->kinematicsOn; }

void StepEngine::WantStartOfNextStep() { impl_->onceWanted = true; }

std::optional<StepEngine::Potential> StepEngine::StartPotential() const { return impl_->started; }

std::optional<StepEngine::StartValues> StepEngine::StartQuantities() const {
  if (!impl_->started) return std::nullopt;
  return impl_->startValues;
}

StepEngine::Potential StepEngine::PotentialOf(const SimulationState& state,
                                              const FormulaSettings& formula) {
  Impl& m = *impl_;
  const ParticleTable& t = state.Table;
  m.state = const_cast<SimulationState*>(&state);  // the pair terms only read it
  m.settings.Formula = formula;
  m.presentCount = 0;
  ForEachPresentSlot(state, [&m](int i) {
    m.presentIndex[i] = m.presentCount;
    m.present[m.presentCount++] = i;
  });
  // The threads of the last step (the tuner is asked about steps only).
  if (m.fixedThreads) m.parts = m.pool.Size();
  m.pos[0] = &t.X;
  m.pos[1] = &t.Y;
  m.pos[2] = &t.Z;
  FlagScope scope;
  m.pairsOnly = true;
  m.potentialPass = true;
  m.ClassifySlots();
  m.pool.Run(&Impl::Task, &m, m.parts);
  m.pairsOnly = false;
  m.potentialPass = false;
  Potential result = m.SumPotential();
  for (int p = 0; p < m.parts; ++p) result.Faults |= m.faults[static_cast<std::size_t>(p)];
  return result;
}

int StepEngine::Impl::Evaluate() {
  evaluateOnly = true;
  if (potentialPass) ClassifySlots();
  pool.Run(&Impl::Task, this, parts);
  int raised = 0;
  for (int p = 0; p < parts; ++p) raised |= faults[static_cast<std::size_t>(p)];
  if (potentialPass) {
    lastPotential = SumPotential();
    ClearFlags();  // the sum's flags are no fault of the step
  }
  return raised;
}

void StepEngine::Impl::ClassifySlots() {
  const ParticleTable& t = state->Table;
  for (int a = 0; a < presentCount; ++a) {
    phiClassOf[a] = a;
    for (int c = 0; c < a; ++c) {
      if (phiClassOf[c] != c || !SamePhi(present[c], present[a])) continue;
      phiClassOf[a] = c;
      break;
    }
    bothClassOf[a] = a;
    for (int c = phiClassOf[a]; c < a; ++c) {
      if (bothClassOf[c] != c || phiClassOf[c] != phiClassOf[a] ||
          !fast::SameParameter(t.A[present[c]], t.A[present[a]]))
        continue;
      bothClassOf[a] = c;
      break;
    }
  }
}

bool StepEngine::Impl::SamePhi(int i, int j) const {
  const ParticleTable& t = state->Table;
  const FormulaSettings& f = settings.Formula;
  if (f.Formula != FormulaKind::PES) return fast::SameParameter(t.B[i], t.B[j]);
  if (!f.Omit2 && !fast::SameParameter(t.B[i], t.B[j])) return false;
  if (!f.Omit35 && !(fast::SameParameter(t.C[i], t.C[j]) && fast::SameParameter(t.D[i], t.D[j]) &&
                     fast::SameParameter(t.F[i], t.F[j])))
    return false;
  return true;
}

void StepEngine::Impl::RecordStart() {
  const ParticleTable& t = state->Table;
  StartState& s = startState;
  s.Formula = settings.Formula;
  s.Count = presentCount;
  for (int n = 0; n < presentCount; ++n) {
    const int i = present[n];
    s.Slots[n] = i;
    for (std::size_t k = 0; k < kStoredSlotValues.size(); ++k)
      s.Values[i][k] = (t.*kStoredSlotValues[k])[i];
  }
}

const StepEngine::StartState* StepEngine::StartOf() const {
  return impl_->started ? &impl_->startState : nullptr;
}

bool StepEngine::StartedFrom(const SimulationState& state, const FormulaSettings& formula) const {
  const StartState* start = StartOf();
  if (start == nullptr || !(start->Formula == formula)) return false;
  int n = 0;
  bool same = true;
  ForEachPresentSlot(state, [&](int i) {
    if (!same) return;
    same = n < start->Count && start->Slots[n] == i;
    for (std::size_t k = 0; k < kStoredSlotValues.size() && same; ++k)
      same = StartState::SameBits((state.Table.*kStoredSlotValues[k])[i], start->Values[i][k]);
    ++n;
  });
  return same && n == start->Count;
}

void StepEngine::Impl::StartSums() {
  const ParticleTable& t = state->Table;
  StartValues& v = startValues;
  v.Present = presentCount;
  v.Kinematics = stepKinematics;
  v.KineticFaults = v.MomentumFaults = v.AngularFaults = v.CentreFaults = 0;
  // Each quantity summed over ascending slots in the order of the
  // diagnostics' own functions; `take` picks the quantities (kinetic energy,
  // momentum, angular momentum, centre).
  const auto sums = [&](const bool (&take)[4]) {
    Extended u2sum = 0;
    Extended p[3] = {0, 0, 0}, l[3] = {0, 0, 0}, c[3] = {0, 0, 0};
    for (int n = 0; n < presentCount; ++n) {
      const int i = present[n];
      const Extended ux = t.Ux[i], uy = t.Uy[i], uz = t.Uz[i];
      if (take[0]) {
        Extended u2 = ux * ux;
        u2 = u2 + uy * uy;
        u2 = u2 + uz * uz;
        u2sum = u2sum + u2;
      }
      if (take[1]) {
        p[0] = p[0] + ux;
        p[1] = p[1] + uy;
        p[2] = p[2] + uz;
      }
      if (take[2] || take[3]) {
        const Extended x = t.X[i], y = t.Y[i], z = t.Z[i];
        if (take[2]) {
          l[0] = l[0] + (y * uz - z * uy);
          l[1] = l[1] + (z * ux - x * uz);
          l[2] = l[2] + (x * uy - y * ux);
        }
        if (take[3]) {
          c[0] = c[0] + x;
          c[1] = c[1] + y;
          c[2] = c[2] + z;
        }
      }
    }
    if (take[0]) v.Kinetic = 0.5L * u2sum;
    for (int a = 0; a < 3; ++a) {
      if (take[1]) v.Momentum[a] = p[a];
      if (take[2]) v.AngularMomentum[a] = l[a];
    }
    if (take[3] && presentCount > 0) {
      const Extended count = static_cast<Extended>(presentCount);
      for (int a = 0; a < 3; ++a) v.Centre[a] = c[a] / count;
    }
    // The values must be complete before the flags are read.
    asm volatile("" : "+m"(v));
  };
  // After a sound evaluation no fault flag is raised: nothing to clear.
  if (RaisedFaults() != 0) ClearFlags();
  const bool k = stepKinematics;
  const bool all[4] = {true, k, k, k};
  sums(all);
  if (RaisedFaults() == 0) return;
  // Some quantity faulted: each again on its own, for its own flags.
  int* const faultsOf[4] = {&v.KineticFaults, &v.MomentumFaults, &v.AngularFaults,
                            &v.CentreFaults};
  for (int q = 0; q < 4; ++q) {
    if (!all[q]) continue;
    ClearFlags();
    const bool one[4] = {q == 0, q == 1, q == 2, q == 3};
    sums(one);
    *faultsOf[q] = RaisedFaults();
  }
  ClearFlags();
}

StepEngine::Potential StepEngine::Impl::SumPotential() const {
  // Called within the scope of the step or of PotentialOf, right after the
  // pool's run: this thread's flags are then those its share of the run
  // raised, already recorded, and none in a sound evaluation, so those read
  // after the sum are the sum's (the caller clears them where more follows).
  Potential result;
  for (int p = 0; p < parts; ++p) result.Faults |= potentialFaults[static_cast<std::size_t>(p)];
  const long pairs = static_cast<long>(presentCount) * (presentCount - 1) / 2;
  const long count = (pairs + kPairBlock - 1) / kPairBlock;
  Extended sum = 0;
  bool anyNaN = false;
  const PairBlock* smallest = nullptr;
  for (long k = 0; k < count; ++k) {
    const PairBlock& block = blocks[k];
    sum = sum + block.Sum;
    anyNaN = anyNaN || block.AnyNaN;
    if (block.MinI != 0 && (smallest == nullptr || std::isless(block.MinR, smallest->MinR)))
      smallest = &block;
  }
  // The smallest distance as a scan of every pair in order finds it: the
  // first pair's if that is NaN (nothing is smaller than NaN), else the
  // smallest number, the first of equals; and, as an ordered comparison
  // would, invalid once a NaN meets another distance.
  if (pairs > 0) {
    if (std::isnan(blocks[0].FirstR)) {
      result.MinDistance = blocks[0].FirstR;
      result.MinI = blocks[0].FirstI;
      result.MinJ = blocks[0].FirstJ;
    } else if (smallest != nullptr) {
      result.MinDistance = smallest->MinR;
      result.MinI = smallest->MinI;
      result.MinJ = smallest->MinJ;
    }
    if (pairs > 1 && anyNaN) result.DistanceFaults = FE_INVALID;
  }
  result.Value = sum;
  // The sum must be complete before the flags are read.
  asm volatile("" : "+m"(sum) : : "memory");
  result.Faults |= RaisedFaults();
  return result;
}

bool StepEngine::Impl::KeptMatches() const {
  const ParticleTable& t = state->Table;
  if (!(keptFormula == settings.Formula) || !(keptPresent == t.Present)) return false;
  const SlotArray<Extended>* now[8] = {&t.X, &t.Y, &t.Z, &t.A, &t.B, &t.C, &t.D, &t.F};
  for (int n = 0; n < presentCount; ++n) {
    const int i = present[n];
    for (int k = 0; k < 8; ++k)
      if (!(BitsOf((*now[k])[i]) == keptValues[i][k])) return false;
  }
  return true;
}

void StepEngine::Impl::Keep() {
  const ParticleTable& t = state->Table;
  keptFormula = settings.Formula;
  keptPresent = t.Present;
  const SlotArray<Extended>* now[8] = {&t.X, &t.Y, &t.Z, &t.A, &t.B, &t.C, &t.D, &t.F};
  for (int n = 0; n < presentCount; ++n) {
    const int i = present[n];
    for (int k = 0; k < 8; ++k) keptValues[i][k] = BitsOf((*now[k])[i]);
  }
  keptValid = true;
}

bool StepEngine::Impl::SchemeStep() {
  const ParticleTable& t = state->Table;
  const SchemeCoefficients& c = settings.Scheme == Integrator::Leapfrog ? leapfrog : yoshida4;
  const Extended dt = state->Dt;
  int raised = 0;
  // A kept evaluation made without the potential serves only while none is asked for.
  if (!(keptValid && KeptMatches() && (!potentialOn || keptPotential))) {
    pos[0] = &t.X;
    pos[1] = &t.Y;
    pos[2] = &t.Z;
    potentialPass = stepPotential;
    raised |= Evaluate();
    potentialPass = false;
    if (stepPotential) stepStart = lastPotential;
  } else if (stepPotential && keptPotential) {
    // Asked for this step only, a kept evaluation without the potential
    // gives none rather than being made again.
    stepStart = keptPotential;
  }
  keptValid = false;
  keptPotential.reset();
  for (int s = 0; s < c.Stages; ++s) {
    const Extended kick = c.Kick[s] * dt;
    const Extended drift = c.Drift[s] * dt;
    // The first stage starts from the working copies.
    const SlotArray<Extended>* fromU[3] = {&t.NextUx, &t.NextUy, &t.NextUz};
    const SlotArray<Extended>* fromP[3] = {&t.NextX, &t.NextY, &t.NextZ};
    for (int n = 0; n < presentCount; ++n) {
      const int i = present[n];
      checked::Motion& mo = motion[i];
      for (int a = 0; a < 3; ++a) {
        const Extended u = (s == 0 ? (*fromU[a])[i] : mo.U[a]) + acc[i][a] * kick;
        const Extended p = (s == 0 ? (*fromP[a])[i] : mo.P[a]) + u * drift;
        mo.U[a] = u;
        mo.P[a] = p;
        stage[a][i] = p;
      }
    }
    raised |= RaisedFaults();
    pos[0] = &stage[0];
    pos[1] = &stage[1];
    pos[2] = &stage[2];
    // The last stage is at the positions committed: its potential is that of
    // the next step's start.
    potentialPass = potentialOn && s == c.Stages - 1;
    raised |= Evaluate();
    if (potentialPass) keptPotential = lastPotential;
    potentialPass = false;
  }
  const Extended kick = c.Kick[c.Stages] * dt;
  for (int n = 0; n < presentCount; ++n) {
    const int i = present[n];
    for (int a = 0; a < 3; ++a) motion[i].U[a] = cool * (motion[i].U[a] + acc[i][a] * kick);
  }
  raised |= RaisedFaults();
  return raised == 0;
}

void StepEngine::Step(SimulationState& state, const StepSettings& settings, std::int32_t& count) {
  count = static_cast<std::int32_t>(static_cast<std::uint32_t>(count) + 1u);
  Impl& m = *impl_;
  ParticleTable& t = state.Table;
  m.state = &state;
  m.settings = settings;
  m.cool = CoolFactor(settings.Cool);
  m.presentCount = 0;
  ForEachPresentSlot(state, [&m](int i) {
    m.presentIndex[i] = m.presentCount;
    m.present[m.presentCount++] = i;
  });
  m.parts =
      m.fixedThreads ? m.pool.Size() : m.tuner.Choose(settings.Formula.Formula, m.presentCount);
  const bool timed = !m.fixedThreads && m.tuner.Timed();
  const auto start =
      timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
  const bool euler = settings.Scheme == Integrator::Euler;
  m.started.reset();
  m.stepStart.reset();
  const bool once = std::exchange(m.onceWanted, false);
  m.stepPotential = m.potentialOn || once;
  m.stepKinematics = m.kinematicsOn || once;

  bool sound = true;
  {
    FlagScope scope;
    if (euler) {
      m.pos[0] = &t.X;
      m.pos[1] = &t.Y;
      m.pos[2] = &t.Z;
      m.evaluateOnly = false;
      m.potentialPass = m.stepPotential;
      if (m.potentialPass) m.ClassifySlots();
      m.pool.Run(&Impl::Task, &m, m.parts);
      m.potentialPass = false;
      int raised = 0;
      for (int p = 0; p < m.parts; ++p) raised |= m.faults[static_cast<std::size_t>(p)];
      sound = raised == 0;
      // The start's quantities, from the committed state before it is
      // replaced, then its potential, each with flags of its own.
      if (sound && m.stepPotential) {
        m.StartSums();
        m.stepStart = m.SumPotential();
      }
    } else {
      sound = m.SchemeStep();
      if (sound && m.stepStart) m.StartSums();
    }
    // What the pipeline compares its copy with (StartOf).
    if (sound && m.stepStart && m.stepKinematics) m.RecordStart();
    if (!sound) {
      // Evaluate the step again one operation at a time to name its first
      // fault; nothing has been committed yet.
      ClearFlags();
      try {
        if (euler)
          checked::Integrate(state, settings, m.motion);
        else
          checked::IntegrateScheme(state, settings, m.motion);
      } catch (...) {
        for (int n = 0; n < m.presentCount; ++n) {
          const int i = m.present[n];
          t.NextX[i] = t.X[i];
          t.NextY[i] = t.Y[i];
          t.NextZ[i] = t.Z[i];
          t.NextUx[i] = t.Ux[i];
          t.NextUy[i] = t.Uy[i];
          t.NextUz[i] = t.Uz[i];
        }
        throw;
      }
    }
  }
  if (timed)
    m.tuner.Record(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());

  for (int n = 0; n < m.presentCount; ++n) {
    const int i = m.present[n];
    const checked::Motion& mo = m.motion[i];
    t.X[i] = mo.P[0];
    t.Y[i] = mo.P[1];
    t.Z[i] = mo.P[2];
    t.Ux[i] = mo.U[0];
    t.Uy[i] = mo.U[1];
    t.Uz[i] = mo.U[2];
    t.AlignCopies(i);
  }
  // The last evaluation was made at the committed positions: the next step
  // starts from it while nothing changes in between (annihilation included).
  if (!euler && sound) m.Keep();
  m.started = m.stepStart;
  if (m.started) m.startValues.Energy = *m.started;

  if (state.AnnEnabled != 0) {
    FlagScope scope;  // the coordinate differences leave the caller's flags alone too
    Annihilate(state);
  }
  state.TimeCounter = count;
}

}  // namespace orbenza
