/*
 * Turns the diagnostics of simulation states into Python values, either for one state as a dict or
 * for a run as columns. In a run, AfterStep sees a state first and AtFrame may then add a row for
 * it. Without an engine the state is diagnosed at once; with one it waits as a packed copy until
 * the next step has computed its quantities, and its row is filled in afterwards. Finish must
 * therefore come after the last step and before ToPython, which copies the columns out.
 */
#include "DiagnosticsTable.h"

#include <pybind11/stl.h>

#include <limits>

#include "Numbers.h"
#include "analysis/Conservation.h"
#include "analysis/Diagnostics.h"

namespace orbenza::python {

namespace {

constexpr Extended kMissing = std::numeric_limits<Extended>::quiet_NaN();

// The quantities of `d` in column order from kinetic on, with the first fault.
struct Quantities {
  // Time is left out, so Values[k] belongs to column k + 1.
  std::array<std::optional<Extended>, kDiagnosticsValueColumns.size() - 1> Values;
  std::string Fault;
};

Quantities QuantitiesOf(const analysis::Diagnostics& d,
                        const analysis::Outcome<Extended>& relativeError) {
  Quantities q;
  // Only the first fault is kept, so the order of the calls below decides which one a row reports:
  // scalars, then vectors, then the minimum distance.
  auto note = [&](const std::string& fault) {
    if (q.Fault.empty()) q.Fault = fault;
  };
  // Indexes fixed at compile time, so the compiler sees every write in bounds.
  const std::array<const analysis::Outcome<Extended>*, 4> scalars = {&d.Kinetic, &d.Potential,
                                                                     &d.Total, &relativeError};
  const std::array<const analysis::Outcome<analysis::Vector3>*, 3> vectors = {
      &d.Momentum, &d.AngularMomentum, &d.CentreOfMass};
  constexpr std::array<Extended analysis::Vector3::*, 3> kAxes = {
      &analysis::Vector3::X, &analysis::Vector3::Y, &analysis::Vector3::Z};
  static_assert(std::tuple_size_v<decltype(q.Values)> == 4 + 3 * 3 + 1);
  for (std::size_t s = 0; s < scalars.size(); ++s) {
    q.Values[s] = scalars[s]->Value;
    note(scalars[s]->Fault);
  }
  for (std::size_t v = 0; v < vectors.size(); ++v) {
    // The vectors follow the four scalars, three places each: the y part of the angular momentum
    // (v = 1, a = 1) goes to 4 + 3 + 1 = 8, which is column 9, "ly".
    for (std::size_t a = 0; a < kAxes.size(); ++a)
      q.Values[4 + 3 * v + a] =
          vectors[v]->Value ? std::optional<Extended>((*vectors[v]->Value).*kAxes[a]) : std::nullopt;
    note(vectors[v]->Fault);
  }
  q.Values[13] = d.MinDistance.Value;
  note(d.MinDistance.Fault);
  return q;
}

}  // namespace

py::dict DiagnosticsDict(const SimulationState& state, const StepSettings& settings) {
  const analysis::Diagnostics d = analysis::Diagnose(state, settings.Formula);
  const analysis::Conservation conservation =
      analysis::CheckConservation(state, settings.Formula, settings.Cool);
  py::dict faults;
  // A value that is missing without a fault gives None and no entry in `faults`; that is how "does
  // not apply" differs from "failed".
  auto scalar = [&](const char* name, const analysis::Outcome<Extended>& v) -> py::object {
    if (!v.Fault.empty()) faults[name] = v.Fault;
    return v.Value ? ToLongDouble(*v.Value) : py::object(py::none());
  };
  auto vector = [&](const char* name, const analysis::Outcome<analysis::Vector3>& v) -> py::object {
    if (!v.Fault.empty()) faults[name] = v.Fault;
    if (!v.Value) return py::none();
    return ToLongDoubleArray({v.Value->X, v.Value->Y, v.Value->Z});
  };
  py::dict result;
  result["present"] = d.Present;
  result["kinetic"] = scalar("kinetic", d.Kinetic);
  result["potential"] = scalar("potential", d.Potential);
  result["total"] = scalar("total", d.Total);
  result["momentum"] = vector("momentum", d.Momentum);
  result["angular_momentum"] = vector("angular_momentum", d.AngularMomentum);
  result["centre_of_mass"] = vector("centre_of_mass", d.CentreOfMass);
  result["min_distance"] = scalar("min_distance", d.MinDistance);
  result["min_pair"] = d.MinDistance.Ok() ? py::object(py::make_tuple(d.MinSlotI, d.MinSlotJ))
                                          : py::object(py::none());
  result["energy_conserved"] = conservation.Conserved;
  result["energy_conserved_reason"] = conservation.Reason;
  result["faults"] = faults;
  return result;
}

DiagnosticsTable::DiagnosticsTable(const SimulationState& start, const StepSettings& settings,
                                   std::int64_t frames, const analysis::EnergyLedger& ledger,
                                   StepEngine* engine)
    : formula_(settings.Formula),
      conservation_(analysis::CheckConservation(start, settings.Formula, settings.Cool)),
      ledger_(ledger),
      engine_(engine) {
  // The engine's two settings are saved before they are switched on, so that the destructor can
  // put them back. The engine must outlive this table for that.
  if (engine_ != nullptr) {
    engineWasOn_ = engine_->PotentialOn();
    engineHadKinematics_ = engine_->KinematicsOn();
    engine_->SetPotentialOn(true, true);
  }
  // No step has led to the start state, so it is diagnosed here even with an engine. It counts in
  // the extremes, and last_ serves a frame taken before the first step.
  last_ = diagnose_(start, formula_);
  lastStep_ = start.TimeCounter;
  extremes_.Observe(*last_, ledger_.RelativeError(last_->Total));
  const auto reserve = static_cast<std::size_t>(frames);
  steps_.reserve(reserve);
  for (auto& column : values_) column.reserve(reserve);
  present_.reserve(reserve);
  faults_.reserve(reserve);
}

DiagnosticsTable::~DiagnosticsTable() {
  if (engine_ != nullptr) engine_->SetPotentialOn(engineWasOn_, engineHadKinematics_);
}

// Each state booked here counts in the extremes, with or without a row. A given row must already
// exist in all columns, since it is written by index; AtFrame appends it with placeholders.
void DiagnosticsTable::Book(const analysis::Diagnostics& d, const analysis::EnergyLedger& ledger,
                            std::optional<std::size_t> row) {
  const analysis::Outcome<Extended> error = ledger.RelativeError(d.Total);
  extremes_.Observe(d, error);
  if (!row) return;
  const Quantities q = QuantitiesOf(d, error);
  for (std::size_t k = 0; k < q.Values.size(); ++k)
    values_[k + 1][*row] = q.Values[k].value_or(kMissing);
  present_[*row] = d.Present;
  faults_[*row] = q.Fault;
}

void DiagnosticsTable::BookWaiting(bool fromEngine) {
  if (!waiting_) return;
  // Cleared at once, so a state is booked a single time and a second Finish does nothing.
  waiting_ = false;
  std::optional<analysis::Diagnostics> d;
  if (fromEngine) {
    const StepEngine::StartState* start = engine_->StartOf();
    const std::optional<StepEngine::StartValues> values = engine_->StartQuantities();
    // The engine's values are taken only if its step began from the very state that waits, with
    // the same formula, and the kinematics were computed too. Otherwise the copy is unpacked and
    // diagnosed below.
    if (start != nullptr && values && values->Kinematics &&
        analysis::IsStartOf(*start, waitingCopy_, formula_))
      d = analysis::FromStep(*values);
  }
  if (!d) {
    analysis::Unpack(waitingCopy_, scratch_);
    d = diagnose_(scratch_, formula_);
  }
  // The ledger copy is used because ledger_ has already moved on to the state after the waiting
  // one.
  Book(*d, *waitingLedger_, waitingRow_);
}

// The last state gets no further step to supply its quantities. Without this call its row would
// keep NaN and a present count of 0, and the extremes would miss it.
void DiagnosticsTable::Finish() { BookWaiting(false); }

void DiagnosticsTable::AfterStep(const SimulationState& state) {
  if (engine_ != nullptr) {
    // This step started from the state that waits.
    BookWaiting(true);
    // The earlier state had to be booked first, as its copy, ledger and row are overwritten from
    // here on. The row stays empty unless AtFrame is called for this same step.
    analysis::Pack(state, state.Table.Present, waitingCopy_);
    waitingLedger_ = ledger_;
    waitingRow_.reset();
    waitingStep_ = state.TimeCounter;
    waiting_ = true;
    return;
  }
  last_ = diagnose_(state, formula_);
  lastStep_ = state.TimeCounter;
  extremes_.Observe(*last_, ledger_.RelativeError(last_->Total));
}

void DiagnosticsTable::AtFrame(const SimulationState& state) {
  if (waiting_ && waitingStep_ == state.TimeCounter) {
    // The row is filled once the state's quantities are known.
    waitingRow_ = steps_.size();
    steps_.push_back(state.TimeCounter);
    values_[0].push_back(static_cast<Extended>(state.TimeCounter) * state.Dt);
    for (std::size_t k = 1; k < values_.size(); ++k) values_[k].push_back(kMissing);
    present_.push_back(0);
    faults_.emplace_back();
    return;
  }
  // Reuses the result of AfterStep, or of the constructor for the start state, when the step
  // counter matches. The extremes are left alone, since a frame is not a further step.
  const analysis::Diagnostics d =
      last_ && lastStep_ == state.TimeCounter ? *last_ : diagnose_(state, formula_);
  const Quantities q = QuantitiesOf(d, ledger_.RelativeError(d.Total));
  steps_.push_back(state.TimeCounter);
  // Step 250 with Dt 0.001 gives time 0.25.
  values_[0].push_back(static_cast<Extended>(state.TimeCounter) * state.Dt);
  for (std::size_t k = 0; k < q.Values.size(); ++k) values_[k + 1].push_back(q.Values[k].value_or(kMissing));
  present_.push_back(d.Present);
  faults_.push_back(q.Fault);
}

py::dict DiagnosticsTable::ToPython() const {
  py::dict columns;
  // With no base object given, array_t copies the data, so the result does not depend on this
  // table's lifetime.
  columns["step"] = py::array_t<std::int64_t>(static_cast<py::ssize_t>(steps_.size()), steps_.data());
  for (std::size_t k = 0; k < values_.size(); ++k)
    columns[kDiagnosticsValueColumns[k]] = ToLongDoubleArray(values_[k]);
  columns["present"] =
      py::array_t<std::int32_t>(static_cast<py::ssize_t>(present_.size()), present_.data());
  columns["fault"] = py::cast(faults_);
  py::dict result;
  result["conserved"] = conservation_.Conserved;
  result["reason"] = conservation_.Reason;
  result["columns"] = columns;
  auto measure = [&](const char* name, const std::optional<Extended>& value,
                     const std::string& fault) {
    // A fault overrides a value found on other steps: the measure becomes NaN and its text goes
    // under the name with "_fault". No value and no fault gives NaN and None.
    result[name] = ToLongDouble(fault.empty() ? value.value_or(kMissing) : kMissing);
    result[(std::string(name) + "_fault").c_str()] =
        fault.empty() ? py::object(py::none()) : py::object(py::str(fault));
  };
  measure("max_relative_error", extremes_.MaxRelativeError(), extremes_.RelativeErrorFault());
  measure("min_distance", extremes_.MinDistance(), extremes_.MinDistanceFault());
  return result;
}

}  // namespace orbenza::python
