#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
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
        r(kSide * kSide),
        rInv2(kSide * kSide),
        oneMinusLnR(kSide * kSide),
        termOnFirst(kSide * kSide),
        termOnSecond(kSide * kSide),
        faults(static_cast<std::size_t>(pool.Size())),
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
  // Per slot: the G values' parameter terms for B, C, D, F.
  fast::ParamTerms params[kSide][4];
  // Per pair of slots i < j, at [i][j]: r, r^-2, 1 - ln r, and the ordered
  // terms of j acting on i and of i acting on j (E: exp(-B/r); PE: r^(B/r);
  // PES: (T1 + T2) + T3, with the acting slot's parameters). Each pair writes
  // only its own entries of row i.
  std::vector<Extended> r, rInv2, oneMinusLnR, termOnFirst, termOnSecond;
  // Per slot: the new velocity and position, committed once the step is sound.
  checked::Motion motion[kSide];
  // Per participant: the fault flags its share of the step raised.
  std::vector<int> faults;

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

  // The law at `pos` into acc[]: the fault flags raised.
  int Evaluate();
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
  void PairTermsOf(int i, int j);
  void PesTerms(int i, int j, Extended dist, Extended& ji, Extended& ij);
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
  Pairs(participant);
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
  constexpr long kBlock = 16;
  long index = 0;
  for (int a = 0; a < presentCount - 1; ++a) {
    for (int b = a + 1; b < presentCount; ++b, ++index) {
      if ((index / kBlock) % parts == participant) PairTermsOf(present[a], present[b]);
    }
  }
}

void StepEngine::Impl::PairTermsOf(int i, int j) {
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
      break;
    }
    case FormulaKind::PE: {
      const Extended lnR = std::log(dist);
      rInv2[At(i, j)] = std::exp(-2.0L * lnR);
      oneMinusLnR[At(i, j)] = 1.0L - lnR;
      BothDirections(
          t.B[j], t.B[i], [dist, lnR](Extended B) { return std::exp(B / dist * lnR); }, ji, ij);
      break;
    }
    case FormulaKind::PES:
      PesTerms(i, j, dist, ji, ij);
      break;
  }
}

void StepEngine::Impl::PesTerms(int i, int j, Extended dist, Extended& ji, Extended& ij) {
  const ParticleTable& t = state->Table;
  const FormulaSettings& f = settings.Formula;
  if (f.Omit2 && f.Omit35) {
    ji = (f.Omit16 ? 0.0L : fast::GroupT1(dist, ModeSign(f), pesConstant)) + 0.0L + 0.0L;
    ij = ji;
    return;
  }
  const Extended values[8] = {t.B[j], t.C[j], t.D[j], t.F[j], t.B[i], t.C[i], t.D[i], t.F[i]};
  const fast::ParamTerms* const terms[8] = {&params[j][0], &params[j][1], &params[j][2],
                                            &params[j][3], &params[i][0], &params[i][1],
                                            &params[i][2], &params[i][3]};
  fast::PesPair pair(f, dist, pesConstant, values, terms);
  ji = pair.Sum(0);
  ij = pair.Sum(4);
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

int StepEngine::Impl::Evaluate() {
  evaluateOnly = true;
  pool.Run(&Impl::Task, this, parts);
  int raised = 0;
  for (int p = 0; p < parts; ++p) raised |= faults[static_cast<std::size_t>(p)];
  return raised;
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
  if (!(keptValid && KeptMatches())) {
    pos[0] = &t.X;
    pos[1] = &t.Y;
    pos[2] = &t.Z;
    raised |= Evaluate();
  }
  keptValid = false;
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
    raised |= Evaluate();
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
  ForEachPresentSlot(state, [&m](int i) { m.present[m.presentCount++] = i; });
  m.parts =
      m.fixedThreads ? m.pool.Size() : m.tuner.Choose(settings.Formula.Formula, m.presentCount);
  const bool timed = !m.fixedThreads && m.tuner.Timed();
  const auto start =
      timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
  const bool euler = settings.Scheme == Integrator::Euler;

  bool sound = true;
  {
    FlagScope scope;
    if (euler) {
      m.pos[0] = &t.X;
      m.pos[1] = &t.Y;
      m.pos[2] = &t.Z;
      m.evaluateOnly = false;
      m.pool.Run(&Impl::Task, &m, m.parts);
      int raised = 0;
      for (int p = 0; p < m.parts; ++p) raised |= m.faults[static_cast<std::size_t>(p)];
      sound = raised == 0;
    } else {
      sound = m.SchemeStep();
    }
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

  if (state.AnnEnabled != 0) {
    FlagScope scope;  // the coordinate differences leave the caller's flags alone too
    Annihilate(state);
  }
  state.TimeCounter = count;
}

}  // namespace orbenza
