// The potential energy that the step engine sums from its own pair terms
// against the separately evaluated one of the diagnostics: equal within 1e-15
// of the sum of the pair terms' magnitudes (bit for bit under E and PE), the
// same for every thread count, the potential of the state each step starts
// from, and no change to the step's own results.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "analysis/Diagnostics.h"
#include "analysis/PairPotential.h"
#include "dynamics/StepEngine.h"
#include "state/ConfigFile.h"
#include "state/Errors.h"
#include "support/Randomiser.h"
#include "support/SameDiagnostics.h"

namespace orbenza {
namespace {

using testing::Parameters;
using testing::Randomiser;
using testing::ExpectSameDiagnostics;
using testing::SameBits;

// sum over pairs i < j of (|A[j] phi_j| + |A[i] phi_i|) / 2, with the
// diagnostics' own phi: the scale against which the two sums are compared.
Extended PairTermMagnitudes(const SimulationState& state, const FormulaSettings& f) {
  using Ops = analysis::ops::Plain;
  const analysis::detail::Slots s = analysis::detail::CollectSlots(state);
  Extended sum = 0;
  for (std::size_t a = 0; a + 1 < s.Present.size(); ++a) {
    for (std::size_t b = a + 1; b < s.Present.size(); ++b) {
      const int i = s.Present[a], j = s.Present[b];
      const Extended r = analysis::detail::Distance<Ops>(state.Table, i, j);
      const auto phi = [&](int slot) {
        return analysis::ops::Radial<Ops>(f, analysis::ops::Prepare<Ops>(f, s.Params[slot]), r);
      };
      sum += (std::fabs(s.Params[j].A * phi(j)) + std::fabs(s.Params[i].A * phi(i))) / 2;
    }
  }
  return sum;
}

std::string Describe(const FormulaSettings& f) {
  return "formula " + std::to_string(static_cast<int>(f.Formula)) + " taon " +
         std::to_string(f.TaonMode) + " omit " + std::to_string(f.Omit16) +
         std::to_string(f.Omit2) + std::to_string(f.Omit35);
}

// The engine's potential of `state` agrees with the diagnostics' within the
// tolerance; exactly under E and PE while the pairs make one block of the
// engine's sum, which then adds them in the diagnostics' order. True when both
// were sound.
bool ExpectClose(StepEngine& engine, const SimulationState& state, const FormulaSettings& f) {
  const StepEngine::Potential fused = engine.PotentialOf(state, f);
  const analysis::Outcome<Extended> separate = analysis::PotentialEnergy(state, f);
  if (fused.Faults != 0 || !separate.Ok()) {
    // A fault of the separate evaluation is one of the fused sum too.
    if (!separate.Ok()) {
      EXPECT_NE(fused.Faults, 0) << Describe(f);
    }
    return false;
  }
  const std::size_t present = analysis::detail::CollectSlots(state).Present.size();
  const bool oneBlock = present * (present - 1) / 2 <= StepEngine::kPotentialBlock;
  if (f.Formula != FormulaKind::PES && oneBlock) {
    EXPECT_TRUE(SameBits(fused.Value, *separate.Value))
        << Describe(f) << ": " << static_cast<double>(fused.Value) << " vs "
        << static_cast<double>(*separate.Value);
  } else {
    const Extended scale = PairTermMagnitudes(state, f);
    EXPECT_LE(std::fabs(fused.Value - *separate.Value), 1e-15L * scale)
        << Describe(f) << ": " << static_cast<double>(fused.Value) << " vs "
        << static_cast<double>(*separate.Value) << " of " << static_cast<double>(scale);
  }
  return true;
}

std::vector<FormulaSettings> EveryLaw() {
  std::vector<FormulaSettings> laws;
  for (FormulaKind kind : {FormulaKind::E, FormulaKind::PE, FormulaKind::PES})
    for (bool taon : {false, true})
      for (int omit = 0; omit < (kind == FormulaKind::PES ? 8 : 1); ++omit) {
        FormulaSettings f;
        f.Formula = kind;
        f.TaonMode = taon;
        f.Omit16 = (omit & 1) != 0;
        f.Omit2 = (omit & 2) != 0;
        f.Omit35 = (omit & 4) != 0;
        laws.push_back(f);
      }
  return laws;
}

TEST(FusedPotential, ExamplesUnderEveryLaw) {
  StepEngine engine(1);
  for (const char* name : {"pair.orbz", "square.orbz", "cluster.orbz", "crystal.orbz", "settle.orbz"}) {
    SCOPED_TRACE(name);
    SimulationState state;
    ASSERT_NO_THROW(ReadConfiguration(state, std::string(ORBENZA_EXAMPLES_DIR) + "/" + name));
    int sound = 0;
    for (const FormulaSettings& f : EveryLaw()) sound += ExpectClose(engine, state, f) ? 1 : 0;
    EXPECT_GT(sound, 0);
  }
}

TEST(FusedPotential, RandomConfigurationsForEveryThreadCount) {
  std::vector<std::unique_ptr<StepEngine>> engines;
  for (int threads : {1, 2, 0}) engines.push_back(std::make_unique<StepEngine>(threads));
  Randomiser random(20240611);
  int sound = 0;
  for (int config = 0; config < 90 && !HasFailure(); ++config) {
    SCOPED_TRACE("configuration " + std::to_string(config));
    const SimulationState state =
        random.Configuration(config < 80 ? 2 + random.Below(30) : kSlotCount,
                             static_cast<Parameters>(config % 3));
    const FormulaSettings f = random.Settings().Formula;
    sound += ExpectClose(*engines[0], state, f) ? 1 : 0;
    const StepEngine::Potential one = engines[0]->PotentialOf(state, f);
    for (std::size_t e = 1; e < engines.size(); ++e) {
      const StepEngine::Potential other = engines[e]->PotentialOf(state, f);
      EXPECT_TRUE(SameBits(one.Value, other.Value)) << "threads " << engines[e]->Threads();
      EXPECT_EQ(one.Faults, other.Faults);
    }
  }
  EXPECT_GT(sound, 60);
}

// PES on a lattice whose spacing spans the distances where the step leaves
// out terms of (3-:-5)' and (1+6)' beside (2)': the potential needs some of
// them still.
TEST(FusedPotential, PesWhereTheStepLeavesTermsOut) {
  StepEngine engine(1);
  Randomiser random(31);
  for (Extended spacing : {0.6L, 1.1L, 2.5L, 6.0L, 20.0L}) {
    for (Parameters kind : {Parameters::Differing, Parameters::Defaults, Parameters::FewValues}) {
      SimulationState state = random.Configuration(27, kind);
      ParticleTable& t = state.Table;
      int n = 0;
      for (int i = 1; i <= kSlotCount; ++i) {
        if (!state.IsPresent(i)) continue;
        t.X[i] = spacing * (n % 3) + random.Uniform(-0.05L, 0.05L);
        t.Y[i] = spacing * ((n / 3) % 3) + random.Uniform(-0.05L, 0.05L);
        t.Z[i] = spacing * (n / 9) + random.Uniform(-0.05L, 0.05L);
        ++n;
      }
      for (const FormulaSettings& f : EveryLaw())
        if (f.Formula == FormulaKind::PES) ExpectClose(engine, state, f);
    }
  }
}

// Steps with the potential on and off side by side: the same states bit for
// bit, and each step's start potential is PotentialOf the state it started
// from and its start quantities Diagnose of it, also when the state or the law
// changes between steps.
TEST(FusedPotential, EachStepSumsThePotentialOfItsStart) {
  Randomiser random(977);
  for (Integrator scheme : {Integrator::Euler, Integrator::Leapfrog, Integrator::Yoshida4}) {
    for (int config = 0; config < 12 && !HasFailure(); ++config) {
      SCOPED_TRACE("scheme " + std::to_string(static_cast<int>(scheme)) + " configuration " +
                   std::to_string(config));
      SimulationState with = random.Configuration(3 + random.Below(20), Parameters::FewValues);
      with.AnnEnabled = 0;
      SimulationState without = with;
      StepEngine fused(config % 2 == 0 ? 1 : 0), plain(1), separate(2);
      fused.SetPotentialOn(true);
      EXPECT_FALSE(fused.StartPotential());
      StepSettings settings = random.Settings();
      settings.Scheme = scheme;
      std::int32_t countWith = 0, countWithout = 0;
      for (int step = 0; step < 6; ++step) {
        if (step == 3) settings.Formula = random.Settings().Formula;  // a change of the law
        if (step == 4) with.Table.X[with.Table.Present[1] ? 1 : 2] += 0.125L;  // an edit
        if (step == 4) without = with;
        const StepEngine::Potential expected = separate.PotentialOf(with, settings.Formula);
        const analysis::Diagnostics diagnosed = analysis::Diagnose(with, settings.Formula);
        bool faultWith = false, faultWithout = false;
        try {
          fused.Step(with, settings, countWith);
        } catch (const FloatingPointError&) {
          faultWith = true;
        }
        try {
          plain.Step(without, settings, countWithout);
        } catch (const FloatingPointError&) {
          faultWithout = true;
        }
        ASSERT_EQ(faultWith, faultWithout);
        EXPECT_TRUE(testing::SameDynamics(with, without));
        if (faultWith) {
          EXPECT_FALSE(fused.StartPotential());
          break;
        }
        ASSERT_TRUE(fused.StartPotential());
        EXPECT_TRUE(SameBits(fused.StartPotential()->Value, expected.Value)) << "step " << step;
        EXPECT_EQ(fused.StartPotential()->Faults, expected.Faults);
        ASSERT_TRUE(fused.StartQuantities());
        ExpectSameDiagnostics(analysis::FromStep(*fused.StartQuantities()), diagnosed);
      }
    }
  }
}

// A quiet NaN spreads without a flag: the start quantities name the same
// faults (or none) as Diagnose of that state, NaN position or velocity alike.
TEST(FusedPotential, StartQuantitiesOfNotANumberAreThoseOfDiagnose) {
  Randomiser random(12);
  for (int field = 0; field < 2; ++field) {
    SimulationState state = random.Configuration(5, Parameters::Defaults);
    state.AnnEnabled = 0;
    int slot = 1;
    while (!state.IsPresent(slot)) ++slot;
    (field == 0 ? state.Table.Ux : state.Table.X)[slot] = std::numeric_limits<Extended>::quiet_NaN();
    const analysis::Diagnostics expected = analysis::Diagnose(state, FormulaSettings{});
    StepEngine engine(1);
    engine.SetPotentialOn(true);
    std::int32_t count = 0;
    try {
      engine.Step(state, StepSettings{}, count);
    } catch (const FloatingPointError&) {
      continue;  // a NaN position may fault the step itself
    }
    ASSERT_TRUE(engine.StartQuantities());
    ExpectSameDiagnostics(analysis::FromStep(*engine.StartQuantities()), expected);
  }
}

// PotentialOf leaves the state, the caller's flags and the next step alone.
TEST(FusedPotential, PotentialOfChangesNothing) {
  Randomiser random(4);
  SimulationState state = random.Configuration(10, Parameters::Differing);
  state.AnnEnabled = 0;
  SimulationState copy = state;
  StepEngine engine(1), other(1);
  StepSettings settings;
  settings.Scheme = Integrator::Leapfrog;
  std::int32_t count = 0, otherCount = 0;
  engine.Step(state, settings, count);
  other.Step(copy, settings, otherCount);
  ClearFlags();
  const SimulationState before = state;
  engine.PotentialOf(state, FormulaSettings{});
  EXPECT_EQ(RaisedFaults(), 0);
  EXPECT_TRUE(testing::SameDynamics(state, before));
  engine.Step(state, settings, count);
  other.Step(copy, settings, otherCount);
  EXPECT_TRUE(testing::SameDynamics(state, copy));
}

// StartedFrom knows the state a step started from: the copy taken before the
// step, and no copy with any stored value, the slots present or the law changed.
TEST(FusedPotential, StartedFromTellsTheStartFromAnyChange) {
  Randomiser random(31);
  SimulationState start = random.Configuration(6, Parameters::Differing);
  start.AnnEnabled = 0;
  int slot = 1;
  while (!start.IsPresent(slot)) ++slot;
  StepSettings settings;
  settings.Formula.Formula = FormulaKind::PES;
  const struct {
    const char* name;
    void (*change)(SimulationState&, FormulaSettings&, int);
    bool same;
  } cases[] = {
      {"no change", [](SimulationState&, FormulaSettings&, int) {}, true},
      {"a position", [](SimulationState& s, FormulaSettings&, int i) { s.Table.Y[i] += 1e-18L; }, false},
      {"a velocity", [](SimulationState& s, FormulaSettings&, int i) { s.Table.Uz[i] = -s.Table.Uz[i] - 1; }, false},
      {"a parameter", [](SimulationState& s, FormulaSettings&, int i) { s.Table.D[i] *= 2; }, false},
      {"a sign", [](SimulationState& s, FormulaSettings&, int i) { s.Table.A[i] = -s.Table.A[i]; }, false},
      {"a slot gone", [](SimulationState& s, FormulaSettings&, int i) { s.Table.Present[i] = 0; }, false},
      {"the mode", [](SimulationState&, FormulaSettings& f, int) { f.TaonMode = !f.TaonMode; }, false},
      {"a group", [](SimulationState&, FormulaSettings& f, int) { f.Omit2 = !f.Omit2; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StepEngine engine(1);
    EXPECT_EQ(engine.StartOf(), nullptr);
    engine.SetPotentialOn(true, true);
    SimulationState state = start;
    std::int32_t count = 0;
    engine.Step(state, settings, count);
    SimulationState other = start;
    FormulaSettings formula = settings.Formula;
    c.change(other, formula, slot);
    EXPECT_TRUE(engine.StartedFrom(start, settings.Formula));
    EXPECT_EQ(engine.StartedFrom(other, formula), c.same);
  }
}

// A start asked for once is taken by the next step alone, with the momenta;
// under Leapfrog a step that reuses an evaluation made without the potential
// takes none rather than evaluating again. The steps are those of an engine
// that never took any.
TEST(FusedPotential, AStartWantedOnceIsTakenByTheNextStepAlone) {
  Randomiser random(8);
  for (Integrator scheme : {Integrator::Euler, Integrator::Leapfrog}) {
    SCOPED_TRACE(static_cast<int>(scheme));
    SimulationState state = random.Configuration(5, Parameters::FewValues);
    state.AnnEnabled = 0;
    SimulationState copy = state;
    StepEngine engine(1), plain(1);
    StepSettings settings;
    settings.Scheme = scheme;
    std::int32_t count = 0, plainCount = 0;
    engine.Step(state, settings, count);
    plain.Step(copy, settings, plainCount);
    EXPECT_FALSE(engine.StartQuantities());
    const SimulationState before = state;
    engine.WantStartOfNextStep();
    engine.Step(state, settings, count);
    plain.Step(copy, settings, plainCount);
    if (scheme == Integrator::Euler) {
      ASSERT_TRUE(engine.StartQuantities());
      EXPECT_TRUE(engine.StartQuantities()->Kinematics);
      EXPECT_TRUE(engine.StartedFrom(before, settings.Formula));
      ExpectSameDiagnostics(analysis::FromStep(*engine.StartQuantities()),
                            analysis::Diagnose(before, settings.Formula));
    } else {
      EXPECT_FALSE(engine.StartQuantities());
    }
    engine.Step(state, settings, count);
    plain.Step(copy, settings, plainCount);
    EXPECT_FALSE(engine.StartQuantities());
    EXPECT_FALSE(engine.PotentialOn());
    EXPECT_TRUE(testing::SameDynamics(state, copy));
  }
}

}  // namespace
}  // namespace orbenza
