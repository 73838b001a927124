#pragma once
// The diagnostics of a run, one row per recorded frame, with the columns of
// `orbenza-cli run --diagnostics`: step, time (= step x Dt), kinetic, potential,
// total, relative_error, px, py, pz, lx, ly, lz, cx, cy, cz, min_distance,
// present, and `fault`: the first fault that stopped a quantity of the row
// ("" when none). A quantity that a fault stopped, or that does not apply, is NaN.

#include <pybind11/pybind11.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Stepping.h"
#include "analysis/ConservationValue.h"
#include "analysis/Diagnostics.h"
#include "analysis/DiagnosticsValues.h"
#include "analysis/EnergyError.h"

namespace orbenza::python {

namespace py = pybind11;

// The extended columns after step and before present, in table order.
inline constexpr std::array<const char*, 15> kDiagnosticsValueColumns = {
    "time", "kinetic", "potential", "total", "relative_error", "px", "py", "pz",
    "lx",   "ly",      "lz",        "cx",    "cy",             "cz", "min_distance"};

// The quantities of one configuration as Python values: np.longdouble, or None
// where a fault stopped them or they do not apply, with the faults by name.
py::dict DiagnosticsDict(const SimulationState& state, const StepSettings& settings);

// Records the diagnostics of a run as it goes: the energy ledger follows every
// step (so an annihilation is booked at its step), each frame adds a row.
class DiagnosticsTable : public RunObserver {
 public:
  DiagnosticsTable(const SimulationState& start, const StepSettings& settings,
                   std::int64_t frames);

  void AfterStep(const SimulationState& state) override;
  void AtFrame(const SimulationState& state) override;

  // {"conserved": bool, "reason": str, "columns": {name: array}} for the result.
  py::dict ToPython() const;

 private:
  FormulaSettings formula_;
  analysis::Conservation conservation_;
  analysis::EnergyLedger ledger_;
  analysis::Diagnoser diagnose_;  // each frame's quantities
  std::vector<std::int64_t> steps_;
  std::array<std::vector<Extended>, kDiagnosticsValueColumns.size()> values_;
  std::vector<std::int32_t> present_;
  std::vector<std::string> faults_;
};

}  // namespace orbenza::python
