#pragma once
// orbenza.Simulation: a configuration stepped by the engine of the window and of
// orbenza-cli, under a formula, a mode, omitted PES groups and Cool.

#include <pybind11/pybind11.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Configuration.h"
#include "Stepping.h"
#include "dynamics/StepEngine.h"

namespace orbenza::python {

namespace py = pybind11;

// "E", "PE", "PES" (FormulaName gives them back); "taon", "gravon"; omit: a comma list or an iterable of
// "1+6", "2", "3-5". Raise ValueError naming what was given.
FormulaKind FormulaFrom(const std::string& text);
bool TaonModeFrom(const std::string& text);
void OmitFrom(py::handle omit, FormulaSettings& settings);

class Simulation {
 public:
  Simulation(const Configuration& config, StepSettings settings, int threads);

  // Both release the GIL while stepping; see the Python docs in Simulation.cpp.
  void Step(std::int64_t steps);
  py::object Run(std::int64_t steps, std::int64_t every, bool trajectory, bool diagnostics);

  Configuration Current() const;
  std::int64_t Steps() const { return state_.TimeCounter; }
  int Threads() const { return engine_->Threads(); }
  const std::vector<AnnihilationEvent>& Events() const { return events_; }
  StepSettings& Settings() { return settings_; }
  // Raises RuntimeError while another thread is stepping this simulation.
  void CheckIdle() const;

 private:
  SteppingOutcome Perform(std::int64_t steps, std::int64_t every, FrameBuffers* frames,
                          RunObserver* observer);

  SimulationState state_;
  std::optional<std::vector<std::string>> comment_;
  StepSettings settings_;
  std::unique_ptr<StepEngine> engine_;
  std::vector<AnnihilationEvent> events_;
  bool busy_ = false;  // read and written with the GIL held only
};

void BindSimulation(py::module_& module);

}  // namespace orbenza::python
