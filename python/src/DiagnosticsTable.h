#pragma once
// The diagnostics of a run, one row per recorded frame, with the columns of
// `orbenza-cli run --diagnostics`: step, time (= step x Dt), kinetic, potential,
// total, relative_error, px, py, pz, lx, ly, lz, cx, cy, cz, min_distance,
// present, and `fault`: the first fault that stopped a quantity of the row
// ("" when none). A quantity that a fault stopped, or that does not apply, is NaN.
// Beside the rows, the run's measures over every step (analysis/RunExtremes.h).

#include <pybind11/pybind11.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Stepping.h"
#include "analysis/ConservationValue.h"
#include "analysis/DiagnosedCopy.h"
#include "analysis/Diagnostics.h"
#include "analysis/DiagnosticsValues.h"
#include "analysis/EnergyError.h"
#include "analysis/RunExtremes.h"

namespace orbenza::python {

namespace py = pybind11;

// The extended columns after step and before present, in table order.
inline constexpr std::array<const char*, 15> kDiagnosticsValueColumns = {
    "time", "kinetic", "potential", "total", "relative_error", "px", "py", "pz",
    "lx",   "ly",      "lz",        "cx",    "cy",             "cz", "min_distance"};

// The quantities of one configuration as Python values: np.longdouble, or None
// where a fault stopped them or they do not apply, with the faults by name.
py::dict DiagnosticsDict(const SimulationState& state, const StepSettings& settings);

// Records the diagnostics of a run as it goes: every step is diagnosed for the
// run's measures, each frame adds a row. The relative error is read from
// `ledger`, which its owner brings up to date after every step before this
// table sees the step, and which outlives the table. With `engine`, the engine
// that steps the run, the quantities of each state come from the next step,
// which takes them of the state it starts from (the potential from its own
// pair terms, StepEngine::StartQuantities), checked against a copy of the
// state; the state of the last step is diagnosed on its own by Finish.
class DiagnosticsTable : public RunObserver {
 public:
  DiagnosticsTable(const SimulationState& start, const StepSettings& settings,
                   std::int64_t frames, const analysis::EnergyLedger& ledger,
                   StepEngine* engine = nullptr);
  // Gives the engine back its own setting of the start values.
  ~DiagnosticsTable() override;
  DiagnosticsTable(const DiagnosticsTable&) = delete;
  DiagnosticsTable& operator=(const DiagnosticsTable&) = delete;

  void AfterStep(const SimulationState& state) override;
  void AtFrame(const SimulationState& state) override;
  // After the run, before ToPython: books the state that waits for a next step.
  void Finish();

  // {"conserved": bool, "reason": str, "columns": {name: array},
  //  "max_relative_error", "min_distance": np.longdouble (NaN when faulted or
  //  not applicable), "max_relative_error_fault", "min_distance_fault": str or None}.
  py::dict ToPython() const;

 private:
  FormulaSettings formula_;
  analysis::Conservation conservation_;
  const analysis::EnergyLedger& ledger_;
  analysis::Diagnoser diagnose_;
  analysis::RunExtremes extremes_;
  // Books one state's quantities, in step order, with the ledger as of that
  // state, into its row if it has one.
  void Book(const analysis::Diagnostics& d, const analysis::EnergyLedger& ledger,
            std::optional<std::size_t> row);
  // Books the waiting state, from the engine's last step when its start
  // values are of it (`fromEngine`), else diagnosed on its own.
  void BookWaiting(bool fromEngine);
  StepEngine* engine_ = nullptr;
  bool engineWasOn_ = false, engineHadKinematics_ = false;
  // With the engine: the state of the last AfterStep, as a copy, the ledger
  // as of it and its row, until the next step gives its quantities.
  bool waiting_ = false;
  std::int32_t waitingStep_ = 0;
  analysis::PackedState waitingCopy_;
  std::optional<analysis::EnergyLedger> waitingLedger_;
  std::optional<std::size_t> waitingRow_;
  SimulationState scratch_;  // a waiting state unpacked to be diagnosed on its own
  std::optional<analysis::Diagnostics> last_;  // of the step just done, for its frame
  std::int32_t lastStep_ = -1;
  std::vector<std::int64_t> steps_;
  std::array<std::vector<Extended>, kDiagnosticsValueColumns.size()> values_;
  std::vector<std::int32_t> present_;
  std::vector<std::string> faults_;
};

}  // namespace orbenza::python
