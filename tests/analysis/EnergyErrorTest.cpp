// The relative energy error of runs: small on examples whose slots share their
// parameters, continuous across an annihilation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/Conservation.h"
#include "analysis/Diagnostics.h"
#include "analysis/EnergyError.h"
#include "dynamics/Slots.h"
#include "dynamics/StepEngine.h"
#include "state/ConfigFile.h"

namespace orbenza::analysis {
namespace {

using orbenza::testing::EmptyState;
using orbenza::testing::Place;
using orbenza::testing::SetVelocity;

// Drives a StepEngine and an EnergyLedger through whole runs and bounds how far the relative
// energy error strays. The ledger is built from the state before the first step and told of each
// step by AfterStep; RelativeError then turns the total from Diagnose into an error. The last test
// takes no steps and hands the ledger totals directly.
SimulationState Example(const std::string& name) {
  SimulationState state;
  state.SlotCount = kSlotCount;
  EXPECT_NO_THROW(ReadConfiguration(state, std::string(ORBENZA_EXAMPLES_DIR) + "/" + name));
  LoadSnapshot(state);
  return state;
}

// The largest |relative error| over `steps` steps, sampled every `every`.
Extended LargestError(SimulationState& state, const StepSettings& settings, int steps, int every) {
  EnergyLedger ledger(state, settings.Formula);
  StepEngine engine(1);
  std::int32_t count = 0;
  Extended largest = 0;
  for (int n = 1; n <= steps; ++n) {
    engine.Step(state, settings, count);
    // Told of every step, not just the sampled ones, so that an annihilation between two samples
    // is booked too.
    ledger.AfterStep(state, settings.Formula);
    if (n % every != 0) continue;
    const Outcome<Extended> e = ledger.RelativeError(Diagnose(state, settings.Formula).Total);
    EXPECT_TRUE(e.Ok()) << e.Fault;
    // A fault has already failed the test here, so skipping it cannot hide it behind a largest
    // error of 0.
    if (e.Ok()) largest = std::max(largest, std::fabs(*e.Value));
  }
  return largest;
}

TEST(EnergyError, SharedParameterExamplesKeepTheirEnergy) {
  struct Case {
    const char* File;
    int Steps;
    Extended Bound;
  };
  const StepSettings pesTaon{{FormulaKind::PES, true}, false};
  for (const Case& c : {Case{"square.orbz", 20000, 1e-6L}, Case{"crystal.orbz", 3000, 1e-8L}}) {
    SimulationState state = Example(c.File);
    // A small error is to be expected only where the law conserves energy, so that premise is
    // checked first.
    EXPECT_TRUE(CheckConservation(state, pesTaon.Formula, false).Conserved) << c.File;
    EXPECT_LT(LargestError(state, pesTaon, c.Steps, 100), c.Bound) << c.File;
  }
}

// Slots 1 and 2 fly into each other and annihilate; slot 3 looks on. The
// energy they take away is booked, so the error does not jump.
TEST(EnergyError, AnAnnihilationKeepsTheErrorContinuous) {
  SimulationState s = EmptyState();
  s.AnnEnabled = 1;
  Place(s, 1, -0.5L, 0.001L, 0);
  Place(s, 2, 0.5L, 0, 0);
  Place(s, 3, 0, 2, 0);
  SetVelocity(s, 1, 1);
  SetVelocity(s, 2, -1);
  const StepSettings settings{{FormulaKind::E}, false};
  EnergyLedger ledger(s, settings.Formula);
  StepEngine engine(1);
  std::int32_t count = 0;
  // A jump of -1 stands for no annihilation seen; a recorded one is at least 0, which the later
  // ASSERT_GE relies on.
  Extended before = 0, jump = -1, largestStep = 0, totalBefore = 0, totalAfter = 0;
  for (int n = 1; n <= 1000; ++n) {
    const int present = Diagnose(s, settings.Formula).Present;
    const Extended total = *Diagnose(s, settings.Formula).Total.Value;
    engine.Step(s, settings, count);
    ledger.AfterStep(s, settings.Formula);
    const Diagnostics d = Diagnose(s, settings.Formula);
    const Extended error = *ledger.RelativeError(d.Total).Value;
    // Steps that lose slots are left out, so this measures the ordinary change per step against
    // which the jump is judged; at n = 1 there is no earlier error to compare.
    if (n > 1 && d.Present == present) largestStep = std::max(largestStep, std::fabs(error - before));
    if (d.Present < present) {
      jump = std::fabs(error - before);
      totalBefore = total;
      totalAfter = *d.Total.Value;
    }
    before = error;
  }
  ASSERT_EQ(Diagnose(s, settings.Formula).Present, 1);
  ASSERT_GE(jump, 0);
  EXPECT_GT(std::fabs(totalBefore - totalAfter), 0.5L);  // the pair took most of the energy
  EXPECT_LT(jump, 10 * largestStep + 1e-15L);
  EXPECT_GT(std::fabs(*ledger.Carried().Value), 0.5L);
}

TEST(EnergyError, FaultsAndAZeroStartAreNamed) {
  SimulationState s = EmptyState();
  Place(s, 1, 0);
  Place(s, 2, 0);
  const FormulaSettings e{FormulaKind::E};
  EnergyLedger faulty(s, e);
  // The coincident slots fault the starting energy, and that fault is returned even for a sound
  // current total of 1.
  EXPECT_EQ(faulty.RelativeError(Outcome<Extended>::Of(1)).Fault, "Floating point division by zero");

  SimulationState rest = EmptyState();
  Place(rest, 1, 0);
  const FormulaSettings off{FormulaKind::PES, false, true, true, true};
  EnergyLedger zero(rest, off);
  EXPECT_EQ(*zero.Initial().Value, 0);
  // One resting slot has no pair, so the start is 0: a total of 1 gives 1 / 0, a total of 0 gives
  // 0 / 0, and a faulted total keeps its own fault.
  EXPECT_EQ(zero.RelativeError(Outcome<Extended>::Of(1)).Fault, "Floating point division by zero");
  EXPECT_EQ(zero.RelativeError(Outcome<Extended>::Of(0)).Fault, "Invalid floating point operation");
  EXPECT_EQ(zero.RelativeError(Outcome<Extended>::Failed("Floating point overflow")).Fault,
            "Floating point overflow");
}

}  // namespace
}  // namespace orbenza::analysis
