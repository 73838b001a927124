#pragma once
// orbenza.Simulation: a configuration stepped by the engine of the window and of
// orbenza-cli, under a formula, a mode, omitted PES groups and Cool.

#include <pybind11/pybind11.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Configuration.h"
#include "RunSettingsArgs.h"
#include "Stepping.h"
#include "analysis/EnergyError.h"
#include "dynamics/StepEngine.h"

namespace orbenza::python {

namespace py = pybind11;

class Simulation {
 public:
  // `chosen`: the settings by the rule of RunSettingsChoice.h and their sources.
  Simulation(const Configuration& config, const exchange::ChosenRunSettings& chosen, int threads);

  // Both release the GIL while stepping; see the Python docs in Simulation.cpp.
  void Step(std::int64_t steps);
  // `progress`: None, or a callable given (steps done, steps) at most every 0.1 s.
  py::object Run(std::int64_t steps, std::int64_t every, bool trajectory, bool diagnostics,
                 py::object progress);

  Configuration Current() const;
  // Puts `config` in place of the current state between steps, keeping the
  // step count, the settings and the energy ledger (E0 stays step 0's).
  void Replace(const Configuration& config);
  Extended Dt() const { return state_.Dt; }
  // The simulated time, steps x dt, as the diagnostics compute it.
  Extended Time() const { return static_cast<Extended>(state_.TimeCounter) * state_.Dt; }
  std::int64_t Steps() const { return state_.TimeCounter; }
  int Threads() const { return engine_->Threads(); }
  const std::vector<AnnihilationEvent>& Events() const { return events_; }
  StepSettings& Settings() { return settings_; }
  // Where each setting came from; a setting changed through an attribute
  // becomes "argument".
  exchange::ChosenRunSettings Chosen() const { return {settings_, sources_}; }
  void SetSource(exchange::RunSetting setting) {
    sources_[static_cast<std::size_t>(setting)] = "argument";
  }
  // Raises RuntimeError while another thread is stepping this simulation.
  void CheckIdle() const;
  // Throws ValueError for a number of steps or an interval that the run would
  // refuse, and RuntimeError while another thread steps.
  void CheckRequest(std::int64_t steps, std::int64_t every) const;

 private:
  SteppingOutcome Perform(std::int64_t steps, std::int64_t every, FrameBuffers* frames,
                          RunObserver* observer, py::handle progress = {});
  // The ledger under the law the next step uses (rebuilt from start_ when the
  // formula, mode or omitted groups changed since it was built).
  analysis::EnergyLedger& Ledger();

  SimulationState start_;  // the configuration as stepping starts, step 0
  SimulationState state_;
  std::optional<std::vector<std::string>> comment_;
  exchange::RunSettingsLoad kept_;
  StepSettings settings_;
  std::array<std::string, exchange::kRunSettingCount> sources_;
  std::unique_ptr<StepEngine> engine_;
  // The energy ledger of the whole simulation: E0 is the energy of start_,
  // annihilations are booked at their steps, whichever call performed them.
  analysis::EnergyLedger ledger_;
  FormulaSettings ledgerFormula_;
  std::vector<AnnihilationEvent> events_;
  bool busy_ = false;  // read and written with the GIL held only
};

void BindSimulation(py::module_& module);

}  // namespace orbenza::python
