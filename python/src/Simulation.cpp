#include "Simulation.h"

#include <pybind11/numpy.h>

#include <limits>

#include "DiagnosticsTable.h"
#include "Errors.h"
#include "Numbers.h"
#include "dynamics/Interaction.h"
#include "exchange/OpenConfiguration.h"

namespace orbenza::python {

namespace {

constexpr int kMaxThreads = 256;  // as orbenza-cli's --threads; the engine caps it at 64

// busy_ for the life of a stepping call.
class BusyScope {
 public:
  // Takes a reference to the flag, so the simulation must outlive the scope; the destructor clears
  // it also when stepping throws.
  explicit BusyScope(bool& busy) : busy_(busy) { busy_ = true; }
  ~BusyScope() { busy_ = false; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  bool& busy_;
};

py::object Results() { return py::module_::import("orbenza._results"); }

// Rows from index `first` on: a run passes the number of events before it started, the
// `annihilations` property passes 0.
py::object EventArray(const std::vector<AnnihilationEvent>& events, std::size_t first) {
  py::list rows;
  for (std::size_t k = first; k < events.size(); ++k)
    rows.append(py::make_tuple(events[k].Step, events[k].First, events[k].Second));
  return Results().attr("annihilation_array")(rows);
}

// Cuts a buffer to the frames really recorded, which are fewer than allocated when a run ends
// early. The slice is a view on the same memory, and None stands for a quantity that was not
// recorded.
py::object Head(const py::object& array, std::int64_t count) {
  if (array.is_none()) return array;
  return array[py::slice(0, static_cast<py::ssize_t>(count), 1)];
}

SimulationState Prepared(const SimulationState& loaded) {
  SimulationState state = loaded;
  exchange::PrepareRun(state);
  return state;
}

// Keeps the simulation's energy ledger up to date after every step, before the
// run's own observer (if any) sees the step.
class LedgerFollower : public RunObserver {
 public:
  LedgerFollower(analysis::EnergyLedger& ledger, const FormulaSettings& formula,
                 RunObserver* next)
      : ledger_(ledger), formula_(formula), next_(next) {}
  void AfterStep(const SimulationState& state) override {
    ledger_.AfterStep(state, formula_);
    if (next_ != nullptr) next_->AfterStep(state);
  }
  void AtFrame(const SimulationState& state) override {
    if (next_ != nullptr) next_->AtFrame(state);
  }
  std::optional<std::string> StopReason() const override {
    return next_ != nullptr ? next_->StopReason() : std::nullopt;
  }

 private:
  analysis::EnergyLedger& ledger_;
  FormulaSettings formula_;
  RunObserver* next_;
};

// A Configuration, or one loaded from a path (str, bytes, os.PathLike) as
// Configuration.load reads it.
Configuration ConfigurationFrom(py::handle source) {
  if (py::isinstance<Configuration>(source)) return source.cast<Configuration>();
  if (py::isinstance<py::str>(source) || py::isinstance<py::bytes>(source) ||
      py::hasattr(source, "__fspath__"))
    return py::type::of<Configuration>().attr("load")(source).cast<Configuration>();
  throw py::type_error(
      "Simulation(): config must be a Configuration or the path of a configuration file, "
      "not " + std::string(py::str(py::type::handle_of(source).attr("__name__"))));
}

int ThreadsFrom(py::handle threads) {
  if (threads.is_none()) return 0;
  if (!py::hasattr(threads, "__index__"))
    throw py::type_error("threads must be None or an integer, not " +
                         std::string(py::str(py::type::handle_of(threads).attr("__name__"))));
  const long long count = threads.cast<long long>();
  if (count < 0 || count > kMaxThreads)
    throw py::value_error("threads must be None or 0.." + std::to_string(kMaxThreads) + ", not " +
                          std::to_string(count));
  return static_cast<int>(count);
}

}  // namespace

Simulation::Simulation(const Configuration& config, const exchange::ChosenRunSettings& chosen,
                       int threads)
    : start_(Prepared(config.State)),
      state_(start_),
      comment_(config.Comment),
      kept_(config.Kept),
      settings_(chosen.Settings),
      sources_(chosen.Sources),
      engine_(std::make_unique<StepEngine>(threads)),
      ledger_(start_, chosen.Settings.Formula),
      ledgerFormula_(chosen.Settings.Formula) {}

analysis::EnergyLedger& Simulation::Ledger() {
  if (!(settings_.Formula == ledgerFormula_)) {
    ledger_ = analysis::EnergyLedger(start_, settings_.Formula);
    ledgerFormula_ = settings_.Formula;
  }
  return ledger_;
}

void Simulation::CheckIdle() const {
  // The flag is tested with the GIL held, and Perform sets it before releasing the GIL, so a
  // second thread sees it in time.
  if (busy_) throw std::runtime_error("the simulation is running in another thread");
}

void Simulation::CheckRequest(std::int64_t steps, std::int64_t every) const {
  CheckIdle();
  if (steps < 0) throw py::value_error("the number of steps must be 0 or more");
  if (every < 1) throw py::value_error("every must be 1 or more");
  const std::int64_t counted = state_.TimeCounter;
  if (steps > std::numeric_limits<std::int32_t>::max() - counted)
    throw py::value_error("the step count would pass 2147483647");
}

SteppingOutcome Simulation::Perform(std::int64_t steps, std::int64_t every, FrameBuffers* frames,
                                    RunObserver* observer, py::handle progress) {
  CheckRequest(steps, every);
  const bool mainThread = CallerRunsSignalHandlers();
  BusyScope busy(busy_);
  LedgerFollower follower(Ledger(), settings_.Formula, observer);
  py::gil_scoped_release release;
  return PerformSteps(state_, *engine_, settings_, steps, every, frames, &follower, events_,
                      mainThread, progress);
}

void Simulation::Step(std::int64_t steps) {
  // Without frame buffers nothing is recorded, but annihilated pairs are still added to events_.
  SteppingOutcome outcome = Perform(steps, 1, nullptr, nullptr);
  // At most one of Interrupt and Fault is set, since either ends the loop in PerformSteps at once.
  if (outcome.Interrupt) throw *outcome.Interrupt;
  if (outcome.Fault) RaiseFault(*outcome.Fault, state_.TimeCounter + 1, py::none());
}

py::object Simulation::Run(std::int64_t steps, std::int64_t every, bool trajectory,
                           bool diagnostics, py::object progress) {
  if (!progress.is_none() && !PyCallable_Check(progress.ptr()))
    throw py::type_error("run(): progress must be None or a callable, not " +
                         std::string(py::str(py::type::handle_of(progress).attr("__name__"))));
  CheckRequest(steps, every);  // before anything is allocated for the frames
  // Step 0, every `every`-th step and the last one. Without a trajectory and
  // diagnostics no frame is kept, and nothing is allocated for the steps.
  const bool keepFrames = trajectory || diagnostics;
  const std::int64_t capacity = keepFrames ? steps / every + 2 : 0;
  const py::ssize_t frames = static_cast<py::ssize_t>(capacity);
  py::array_t<std::int64_t> stepNumbers(frames);
  py::object positions = py::none(), velocities = py::none(), present = py::none();
  FrameBuffers buffers;
  buffers.Capacity = capacity;
  buffers.Steps = stepNumbers.mutable_data();
  if (trajectory) {
    py::array_t<long double> p({frames, py::ssize_t{kSlotCount}, py::ssize_t{3}});
    py::array_t<long double> u({frames, py::ssize_t{kSlotCount}, py::ssize_t{3}});
    py::array_t<bool> here({frames, py::ssize_t{kSlotCount}});
    buffers.Positions = p.mutable_data();
    buffers.Velocities = u.mutable_data();
    buffers.Present = here.mutable_data();
    positions = p;
    velocities = u;
    present = here;
  }
  std::optional<DiagnosticsTable> table;
  if (diagnostics) table.emplace(state_, settings_, capacity, Ledger(), engine_.get());
  const std::size_t firstEvent = events_.size();
  SteppingOutcome outcome =
      Perform(steps, every, keepFrames ? &buffers : nullptr, table ? &*table : nullptr, progress);
  if (table) table->Finish();

  py::dict fields;
  fields["steps"] = Head(stepNumbers, buffers.Count);
  fields["positions"] = Head(positions, buffers.Count);
  fields["velocities"] = Head(velocities, buffers.Count);
  fields["present"] = Head(present, buffers.Count);
  fields["diagnostics"] = table ? py::object(table->ToPython()) : py::object(py::none());
  fields["annihilations"] = EventArray(events_, firstEvent);
  fields["steps_done"] = outcome.Done;
  py::object result = Results().attr("RunResult")(**fields);
  if (outcome.Interrupt) {
    outcome.Interrupt->value().attr("result") = result;
    throw *outcome.Interrupt;
  }
  if (outcome.Fault) RaiseFault(*outcome.Fault, state_.TimeCounter + 1, result);
  return result;
}

void Simulation::Replace(const Configuration& config) {
  CheckIdle();
  const std::int32_t steps = state_.TimeCounter;
  state_ = Prepared(config.State);
  state_.TimeCounter = steps;
  comment_ = config.Comment;
  kept_ = config.Kept;
  ledger_.Resume(state_);
}

Configuration Simulation::Current() const {
  CheckIdle();
  Configuration config = Configuration::FromState(state_);
  config.Comment = comment_;
  config.Kept = kept_;
  return config;
}

void BindSimulation(py::module_& module) {
  py::class_<Simulation> cls(module, "Simulation", R"doc(
A configuration stepped by the engine of the window and of orbenza-cli.

Simulation(config, formula=None, mode=None, omit=None, cool=None, threads=None,
           integrator=None)

config: a Configuration, or the path of a configuration file (read as
Configuration.load reads it, with its NAME..txt and NAME..run).

formula: "E", "PE" or "PES"; mode: "taon" or "gravon" (both in any case); omit:
PES groups switched off, any of "1+6", "2", "3-5" (an iterable, or a comma list
as orbenza-cli's --omit); cool: damping, velocities times 0.99 each step; integrator:
"euler" (the default), "leapfrog" or "yoshida4". Each
setting not given (None) is taken from config.run_settings (the NAME..run beside
the file loaded), else from the window's start-up state (E, gravon, no group
omitted, no Cool), as orbenza-cli run takes them; settings_sources says which.
A malformed NAME..run raises ValueError naming the file and the line, unless
every setting is given (or config.run_settings is set to None). threads: worker
threads of the engine (None or 0: as many as useful, at most the cores the
process may use). The
configuration is copied; the step count starts at 0. The results do not depend
on the threads.

Stepping releases the GIL. In the main thread, Ctrl+C (any exception from a
signal handler) ends a run after the step in progress: the simulation keeps the last complete step and
the exception carries what was recorded as `result`. A floating-point fault
raises orbenza.FloatingPointError("step S: FAULT") with the simulation at the
last complete step (S - 1). A simulation is stepped by one thread at a time.
)doc");
  cls.attr("__module__") = "orbenza";
  cls.def(py::init([](py::handle source, py::handle formula, py::handle mode,
                      py::handle omit, py::handle cool, py::handle threads,
                      py::handle integrator) {
            const Configuration config = ConfigurationFrom(source);
            const int count = ThreadsFrom(threads);
            const exchange::ChosenRunSettings chosen =
                ChooseFrom(GivenFrom(formula, mode, omit, cool, integrator), config.Kept);
            return std::make_unique<Simulation>(config, chosen, count);
          }),
          py::arg("config"), py::arg("formula") = py::none(), py::arg("mode") = py::none(),
          py::arg("omit") = py::none(), py::arg("cool") = py::none(),
          py::arg("threads") = py::none(), py::arg("integrator") = py::none())
      .def("step", &Simulation::Step, py::arg("n") = 1,
           "Performs n steps (default 1). Raises FloatingPointError, KeyboardInterrupt.")
      .def("run", &Simulation::Run, py::arg("n"), py::kw_only(), py::arg("every") = 1,
           py::arg("trajectory") = true, py::arg("diagnostics") = true,
           py::arg("progress") = py::none(),
           "Performs n steps and returns a RunResult with the frames at the start, after "
           "every `every`-th step and after the last step: their step counts, positions and "
           "velocities (trajectory), "
           "their diagnostics (energy errors against the simulation's step 0), the run's "
           "largest relative error and smallest distance over every step, and the pairs "
           "annihilated. progress: None or a callable, called as progress(done, n) between "
           "steps at most every 0.1 s (not at all in a run shorter than that), with the GIL "
           "held; it must not use the simulation, and an exception it raises ends the run "
           "after the step in progress, carrying what was recorded as `result`.")
      .def("__repr__",
           [](Simulation& sim) {
             using exchange::RunSetting;
             return "<orbenza.Simulation: " +
                    exchange::WriteRunSetting(RunSetting::Formula, sim.Settings()) + ", " +
                    exchange::WriteRunSetting(RunSetting::Mode, sim.Settings()) + ", step " +
                    std::to_string(sim.Steps()) + ">";
           })
      .def_property("configuration", &Simulation::Current, &Simulation::Replace,
                    "The current state as a Configuration (a copy: changing it changes "
                    "nothing here). Assign a Configuration to go on from it between steps: "
                    "the step count, the settings and the energy error's step 0 stay.")
      .def_property_readonly(
          "dt", [](const Simulation& sim) { return ToLongDouble(sim.Dt()); },
          "The time step of the configuration (np.longdouble).")
      .def_property_readonly(
          "time", [](const Simulation& sim) { return ToLongDouble(sim.Time()); },
          "The simulated time, steps x dt (np.longdouble), as the diagnostics' time.")
      .def_property_readonly("steps", &Simulation::Steps, "Steps performed so far.")
      .def_property_readonly("threads", &Simulation::Threads, "Threads of the engine.")
      .def_property_readonly(
          "annihilations",
          [](const Simulation& sim) { return EventArray(sim.Events(), 0); },
          "Every pair annihilated so far: a structured array (step, i, j), slots 1..60.")
      .def_property_readonly(
          "settings_sources",
          [](const Simulation& sim) { return SourcesDict(sim.Chosen()); },
          "Where each setting came from, a dict over formula, mode, omit, cool and "
          "integrator: "
          "\"argument\", the settings file's name (\"square..run\"), \"run_settings\" "
          "(assigned to the configuration) or \"default\".")
      .def_property_readonly(
          "run_settings", [](const Simulation& sim) { return sim.Chosen().Settings; },
          "The settings the next step uses, as a RunSettings.")
      .def_property(
          "formula",
          [](Simulation& sim) {
            return exchange::WriteRunSetting(exchange::RunSetting::Formula, sim.Settings());
          },
          [](Simulation& sim, py::handle text) {
            sim.CheckIdle();
            ReadSettingFrom(exchange::RunSetting::Formula, text, sim.Settings());
            sim.SetSource(exchange::RunSetting::Formula);
          },
          "The formula, \"E\", \"PE\" or \"PES\"; a change applies from the next step.")
      .def_property(
          "mode",
          [](Simulation& sim) {
            return exchange::WriteRunSetting(exchange::RunSetting::Mode, sim.Settings());
          },
          [](Simulation& sim, py::handle text) {
            sim.CheckIdle();
            ReadSettingFrom(exchange::RunSetting::Mode, text, sim.Settings());
            sim.SetSource(exchange::RunSetting::Mode);
          },
          "The mode, \"taon\" or \"gravon\".")
      .def_property(
          "omit", [](Simulation& sim) { return py::object(py::cast(sim.Settings()).attr("omit")); },
          [](Simulation& sim, py::handle omit) {
            sim.CheckIdle();
            ReadSettingFrom(exchange::RunSetting::Omit, omit, sim.Settings());
            sim.SetSource(exchange::RunSetting::Omit);
          },
          "The PES groups switched off, a tuple of \"1+6\", \"2\", \"3-5\".")
      .def_property(
          "cool", [](Simulation& sim) { return sim.Settings().Cool; },
          [](Simulation& sim, bool cool) {
            sim.CheckIdle();
            sim.Settings().Cool = cool;
            sim.SetSource(exchange::RunSetting::Cool);
          },
          "Damping: velocities times 0.99 each step.")
      .def_property(
          "integrator",
          [](Simulation& sim) {
            return exchange::WriteRunSetting(exchange::RunSetting::Integrator, sim.Settings());
          },
          [](Simulation& sim, py::handle text) {
            sim.CheckIdle();
            ReadSettingFrom(exchange::RunSetting::Integrator, text, sim.Settings());
            sim.SetSource(exchange::RunSetting::Integrator);
          },
          "The integration scheme: \"euler\" (the default: velocity first, then position "
          "with the new velocity, first order), \"leapfrog\" (kick-drift-kick, second "
          "order) or \"yoshida4\" (fourth order, three evaluations of the law per step).");
}

}  // namespace orbenza::python
