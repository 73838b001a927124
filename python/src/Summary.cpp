/*
 * Runs a configuration for a number of steps on one thread and returns its closing figures to
 * Python as a dict. RunSummaryOf settles the settings and copies the state while it holds the GIL,
 * then releases it for the stepping. During the run PerformSteps calls SummaryObserver after each
 * step, which feeds the RunSummary and ends the run once a value is NaN. The finished row is
 * turned into Python objects by RowDict only after the GIL is held again.
 */
#include "Summary.h"

#include <chrono>
#include <limits>
#include <optional>

#include "Configuration.h"
#include "Numbers.h"
#include "dynamics/NotANumber.h"
#include "state/NumberText.h"
#include "exchange/OpenConfiguration.h"
#include "exchange/RunSummary.h"
#include "Simulation.h"
#include "Stepping.h"

namespace orbenza::python {

namespace {

// Passes each completed step to the summary and remembers whether that step left a NaN. It holds
// the summary by reference, so the summary must outlive it.
class SummaryObserver : public RunObserver {
 public:
  explicit SummaryObserver(exchange::RunSummary& summary) : summary_(summary) {}
  void AfterStep(const SimulationState& state) override {
    summary_.AfterStep(state);
    // Set here and read by StopReason right afterwards, so the fault carries the number of the
    // step that produced the NaN.
    notANumber_ = HoldsNotANumber(state);
  }
  void AtFrame(const SimulationState&) override {}
  // As orbenza-cli run: values that became not-a-number end the run at that step.
  std::optional<std::string> StopReason() const override {
    if (notANumber_) return std::string(kNotANumberFault);
    return std::nullopt;
  }

 private:
  exchange::RunSummary& summary_;
  bool notANumber_ = false;
};

// Gives each extended quantity twice, as text and as a number. An empty text becomes None and NaN,
// with no entry in "faults". A text that parses becomes its value. Other text, such as a fault's
// name, becomes NaN and is copied into "faults".
py::dict RowDict(const exchange::SummaryRow& row) {
  auto text = [](const std::string& value) -> py::object {
    if (value.empty()) return py::none();
    return py::str(value);
  };
  py::dict out;
  out["final_kinetic"] = text(row.FinalKinetic);
  out["final_total"] = text(row.FinalTotal);
  out["max_relative_error"] = text(row.MaxRelativeError);
  out["min_distance"] = text(row.MinDistance);
  out["present"] = row.Present;
  out["annihilations"] = row.Annihilations;
  out["fault"] = text(row.Fault);
  // The row's step number means nothing without a fault, so None is given instead of a misleading
  // 0.
  out["fault_step"] = row.Fault.empty() ? py::object(py::none()) : py::int_(row.FaultStep);
  out["seconds"] = row.Seconds;
  out["sha256"] = row.Sha256;
  // The extended quantities as numbers: NaN where a fault stopped one (named in
  // "faults") or where it does not apply.
  py::dict values, faults;
  const std::pair<const char*, const std::string*> quantities[] = {
      {"final_kinetic", &row.FinalKinetic},
      {"final_total", &row.FinalTotal},
      {"max_relative_error", &row.MaxRelativeError},
      {"min_distance", &row.MinDistance}};
  for (const auto& [name, text] : quantities) {
    const std::optional<Extended> value =
        text->empty() ? std::nullopt : ParseExact(*text, '.');
    // NaN stands both for a quantity that does not apply and for a faulted one; the next line
    // tells them apart by whether there was any text.
    values[name] = ToLongDouble(value.value_or(std::numeric_limits<Extended>::quiet_NaN()));
    if (!value && !text->empty()) faults[name] = *text;
  }
  out["values"] = values;
  out["faults"] = faults;
  return out;
}

py::dict RunSummaryOf(const Configuration& config, std::int64_t steps, py::handle formula,
                      py::handle mode, py::handle omit, py::handle cool, bool keep,
                      py::handle integrator) {
  // The upper bound is the largest 32-bit signed integer, matching the 32-bit counter that
  // PerformSteps hands to the engine.
  if (steps < 0 || steps > std::numeric_limits<std::int32_t>::max())
    throw py::value_error("steps must be 0..2147483647");
  // Reads Python handles and may raise, so it comes before the GIL is released and before any
  // stepping.
  const exchange::ChosenRunSettings chosen =
      ChooseFrom(GivenFrom(formula, mode, omit, cool, integrator), config.Kept);
  const StepSettings settings = chosen.Settings;

  // The state of a run of the configuration's file: as Simulation starts one.
  SimulationState state = config.State;
  // Works on the copy, so neither this nor the run changes the caller's configuration.
  exchange::PrepareRun(state);

  StepEngine engine(1);
  // Declared outside the block below so that the result outlives the release of the GIL.
  std::optional<exchange::SummaryRow> row;
  SteppingOutcome outcome;
  // Asks Python's threading module, so it needs the GIL and cannot move into the block below.
  const bool signals = CallerRunsSignalHandlers();
  {
    py::gil_scoped_release release;
    exchange::RunSummary summary(state, settings.Formula, &engine);
    SummaryObserver observer(summary);
    // PerformSteps requires a place for the pairs; the list is not read here.
    std::vector<AnnihilationEvent> events;
    // Started after the summary is set up and stopped before Finish, so "seconds" covers the
    // stepping alone.
    const auto start = std::chrono::steady_clock::now();
    // Without frame buffers no frame is recorded and AtFrame is not called; the interval of 1 is
    // merely a valid divisor.
    outcome = PerformSteps(state, engine, settings, steps, 1, nullptr, &observer, events, signals);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    row = summary.Finish(state, outcome.Fault.value_or(""), outcome.FaultStep, seconds);
  }
  // Raised only here, where the GIL is held again. An interrupted run returns no partial summary,
  // whereas a fault is reported in the dict.
  if (outcome.Interrupt) throw *outcome.Interrupt;
  py::dict out = RowDict(*row);
  out["settings_sources"] = SourcesDict(chosen);
  if (keep) {
    Configuration final;
    final.State = state;  // the record too, so saving it gives the bytes of sha256
    final.Comment = config.Comment;
    final.Kept = config.Kept;
    out["configuration"] = py::cast(std::move(final));
  }
  return out;
}

}  // namespace

// The py::arg entries follow the parameter order of RunSummaryOf, so keep_configuration stands
// before integrator. Swapping two of them would bind values to the wrong parameters.
void BindSummary(py::module_& module) {
  module.def("run_summary", &RunSummaryOf, py::arg("config"), py::arg("steps"), py::kw_only(),
             py::arg("formula") = py::none(), py::arg("mode") = py::none(),
             py::arg("omit") = py::none(), py::arg("cool") = py::none(),
             py::arg("keep_configuration") = false, py::arg("integrator") = py::none(),
             R"doc(Runs `steps` steps of `config` on one thread, as `orbenza-cli run -j 1
--summary` does with the same settings (each setting not given from
config.run_settings, else E, gravon, no group omitted, no Cool, as orbenza-cli
takes them; a malformed NAME..run raises ValueError unless every setting is
given), and returns the summary as a dict: final_kinetic, final_total,
max_relative_error, min_distance (exact text, or a fault's name, or None when
not applicable), present, annihilations, fault (None or its name), fault_step,
seconds, sha256 (of the final configuration file), settings_sources (as
Simulation's), "values": the four extended quantities as np.longdouble (NaN
where faulted or not applicable), "faults": {quantity: fault} of those a fault
stopped, and with
keep_configuration=True the final Configuration as "configuration". A floating-point fault,
or a step after which a present slot's position or velocity is NaN ("Values became
not-a-number", that step), ends the run and is reported in the dict, not raised. The GIL is released
during the run; Ctrl+C raises KeyboardInterrupt.)doc");
}

}  // namespace orbenza::python
