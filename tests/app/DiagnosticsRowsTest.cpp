// The rows of run --diagnostics computed beside the run are, byte for byte,
// those of diagnosing and booking every queued state in turn on one thread,
// whatever the number of workers and the size of the queue.
#include "DiagnosticsRows.h"

#include <gtest/gtest.h>

#include <vector>

#include "CliRunner.h"
#include "exchange/DiagnosticsText.h"
#include "dynamics/StepEngine.h"

namespace orbenza::testing {
namespace {

struct Queued {
  SimulationState State;
  std::int64_t Step;
  bool Row;
};

// Slots 1 and 2 meet and annihilate under E in gravon mode at about step 450;
// slots 3 and 7 stay.
SimulationState Meeting() {
  return MakeState({{.Slot = 1, .X = -0.5L, .Y = 0.001L, .Ux = 1},
                    {.Slot = 2, .X = 0.5L, .Ux = -1},
                    {.Slot = 3, .Y = 2},
                    {.Slot = 7, .X = 1.5L, .Uy = 0.5L}},
                   0.001L, 0.01L, 1);
}

// The meeting, the annihilation between two rows: the states of the rows
// (every 10 steps) and of the steps at which slots were removed, as run
// --diagnostics queues them.
std::vector<Queued> RunWithAnAnnihilation(const FormulaSettings& formula) {
  SimulationState state = Meeting();
  std::vector<Queued> queued{{state, 0, true}};
  StepEngine engine(1);
  StepSettings settings;
  settings.Formula = formula;
  std::int32_t count = 0;
  for (std::int64_t step = 1; step <= 1000; ++step) {
    const SlotArray<std::uint8_t> before = state.Table.Present;
    engine.Step(state, settings, count);
    const bool removed = !(state.Table.Present == before);
    if (step % 10 == 0 || removed) queued.push_back({state, step, step % 10 == 0});
  }
  return queued;
}

// What one thread writes: each state booked by the ledger, then its row.
std::string RowsInTurn(const std::vector<Queued>& queued, const FormulaSettings& formula) {
  analysis::EnergyLedger ledger(queued.front().State, formula);
  std::string rows;
  for (const Queued& q : queued) {
    ledger.AfterStep(q.State, formula);
    if (!q.Row) continue;
    const analysis::Diagnostics d = analysis::Diagnose(q.State, formula);
    exchange::AppendDiagnosticsRow(rows, q.Step, static_cast<Extended>(q.Step) * q.State.Dt, d,
                              ledger.RelativeError(d.Total));
  }
  return rows;
}

TEST(DiagnosticsRows, RowsAreThoseOfOneThreadWithAnAnnihilationBetweenRows) {
  const FormulaSettings formula{FormulaKind::E, false};
  const std::vector<Queued> queued = RunWithAnAnnihilation(formula);
  std::size_t removals = 0;
  for (const Queued& q : queued) removals += q.Row ? 0 : 1;
  ASSERT_EQ(removals, 1u) << "the annihilation falls on a row's step";
  const std::string expected = RowsInTurn(queued, formula);
  ASSERT_NE(expected.find(",2\n"), std::string::npos);

  // A queue of 2 is full at once and makes the pushing thread diagnose; one
  // of 64 lets the workers run ahead.
  const struct {
    int Workers;
    std::size_t Depth;
  } cases[] = {{1, 64}, {4, 64}, {4, 2}, {3, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Workers << " workers, depth " << c.Depth);
    cli::DiagnosticsRows rows(queued.front().State, formula, c.Workers, c.Depth);
    std::string text;
    for (const Queued& q : queued) {
      rows.Push(q.State, q.Step, q.Row);
      text += rows.Take(256);
    }
    rows.Finish();
    text += rows.Take();
    EXPECT_EQ(text, expected);
  }
}

// Dropped with copies queued, as a failing run drops it: the workers stop,
// and what came out before is the start of the rows, in order.
TEST(DiagnosticsRows, DroppedWithCopiesQueuedItHasWrittenAStartOfTheRows) {
  const FormulaSettings formula{FormulaKind::E, false};
  const std::vector<Queued> queued = RunWithAnAnnihilation(formula);
  const std::string expected = RowsInTurn(queued, formula);
  std::string text;
  {
    cli::DiagnosticsRows rows(queued.front().State, formula, 3, 8);
    for (const Queued& q : queued) {
      rows.Push(q.State, q.Step, q.Row);
      text += rows.Take();
    }
  }
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(expected.substr(0, text.size()), text);
}

// With the run's engine, a row waits for the next step's start values (every
// step with the engine taking them always, every tenth with it asked once):
// the rows are still those of diagnosing each queued state on its own, the
// annihilation and the last row included.
TEST(DiagnosticsRows, RowsFromTheNextStepAreThoseOfDiagnosingEachState) {
  const struct {
    FormulaSettings Formula;
    std::int64_t Every;
    int Workers;
    std::size_t Depth;
  } cases[] = {{{FormulaKind::E, false}, 1, 1, 64},
               {{FormulaKind::E, false}, 10, 3, 5},
               {{FormulaKind::PES, true}, 1, 2, 8},
               {{FormulaKind::PES, true}, 10, 1, 64}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "formula " << static_cast<int>(c.Formula.Formula)
                                      << ", every " << c.Every);
    SimulationState state = Meeting();
    std::vector<Queued> queued{{state, 0, true}};
    cli::DiagnosticsRows rows(state, c.Formula, c.Workers, c.Depth);
    rows.Push(state, 0, true);
    StepEngine engine(1);
    rows.UseEngine(engine, c.Every == 1);
    StepSettings settings;
    settings.Formula = c.Formula;
    std::int32_t count = 0;
    std::string text;
    constexpr std::int64_t kSteps = 605;
    for (std::int64_t step = 1; step <= kSteps; ++step) {
      const SlotArray<std::uint8_t> before = state.Table.Present;
      engine.Step(state, settings, count);
      const bool row = step % c.Every == 0 || step == kSteps;
      if (!row && state.Table.Present == before) {
        rows.AfterStep();
        continue;
      }
      queued.push_back({state, step, row});
      rows.Push(state, step, row);
      text += rows.Take(256);
    }
    rows.Finish();
    text += rows.Take();
    EXPECT_EQ(text, RowsInTurn(queued, c.Formula));
  }
}

}  // namespace
}  // namespace orbenza::testing
