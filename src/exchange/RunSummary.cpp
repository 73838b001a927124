/*
 * Gathers the figures of one run while it steps: the final energies, the largest relative energy
 * error, the smallest distance and the number of annihilations. The ledger supplies the reference
 * for the error, and the extremes collect what each booked state yields. Without an engine a state
 * is evaluated right after its step; with one, its booking waits until the next step has computed
 * the same quantities anyway. Settle books a state still waiting, and Finish calls it before
 * filling the row. A memo carries the ledger and extremes over to a continued run.
 */
#include "exchange/RunSummary.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "analysis/Diagnostics.h"
#include "exchange/JsonText.h"
#include "exchange/Sha256.h"
#include "state/ConfigFile.h"
#include "state/NumberText.h"
#include "state/SlotRange.h"

namespace orbenza::exchange {

namespace {

// The value and the fault share one text field: a failed evaluation puts its fault text where the
// number would be.
std::string Text(const analysis::Outcome<Extended>& outcome) {
  if (outcome.Ok()) return FormatExact(*outcome.Value, '.');
  return outcome.Fault;
}

// A fault wins over a value found before it. With neither, the text is empty, which SummaryJson
// writes as null.
std::string Text(const std::optional<Extended>& value, const std::string& fault) {
  if (!fault.empty()) return fault;
  return value ? FormatExact(*value, '.') : std::string();
}

// A JSON string, or null for an empty text.
void AppendStringOrNull(std::string& out, const std::string& text) {
  if (text.empty()) {
    out += "null";
    return;
  }
  AppendJsonString(out, text);
}

}  // namespace

RunSummary::RunSummary(const SimulationState& start, const FormulaSettings& settings,
                       StepEngine* engine)
    : settings_(settings), presentAtStart_(PresentSlots(start)), ledger_(start, settings) {
  // The start state counts towards the extremes too. It is booked before UseEngine, which clears
  // waiting_ on the assumption that the present state has been dealt with.
  Keep(diagnose_(start, settings_));
  if (engine != nullptr) UseEngine(*engine);
}

namespace {

void MemoOutcome(const analysis::Outcome<Extended>& outcome, std::string& value,
                 std::string& fault) {
  value = outcome.Ok() ? FormatExact(*outcome.Value, '.') : std::string();
  fault = outcome.Fault;
}

// Reverses MemoOutcome and Memo: an empty text stands for no value, while any other text must
// parse or the memo is refused with an exception.
std::optional<Extended> ReadMemoNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  auto value = ParseExact(text, '.');
  if (!value) throw std::invalid_argument("not a number: '" + text + "'");
  return value;
}

analysis::Outcome<Extended> ReadMemoOutcome(const std::string& value, const std::string& fault) {
  return analysis::Outcome<Extended>{ReadMemoNumber(value), fault};
}

}  // namespace

RunSummary::RunSummary(const RunSummaryMemo& memo, const SimulationState& state,
                       const FormulaSettings& settings, StepEngine* engine)
    : settings_(settings),
      presentAtStart_(memo.PresentAtStart),
      ledger_(ReadMemoOutcome(memo.Initial, memo.InitialFault),
              ReadMemoOutcome(memo.Carried, memo.CarriedFault), state.Table.Present),
      extremes_(ReadMemoNumber(memo.MaxError), memo.ErrorFault,
                ReadMemoNumber(memo.MinDistance), memo.DistanceFault) {
  if (engine != nullptr) UseEngine(*engine);
}

RunSummary::~RunSummary() = default;
RunSummary::RunSummary(RunSummary&&) noexcept = default;
RunSummary& RunSummary::operator=(RunSummary&&) noexcept = default;

// Only the engine's address is kept, so the engine must outlive the AfterStep calls that read from
// it.
void RunSummary::UseEngine(StepEngine& engine) {
  stepping_ = &engine;
  // The summary reads energies and distances only; another output may want more.
  if (!stepping_->PotentialOn()) stepping_->SetPotentialOn(true, false);
  waiting_ = false;  // the state now is booked: the next step's values of it are not needed
}

// Clearing waiting_ keeps the next AfterStep from booking this state a second time. A second call
// in a row does nothing.
void RunSummary::Settle(const SimulationState& state) {
  if (!waiting_) return;
  Keep(diagnose_(state, settings_));
  waiting_ = false;
}

// A state still waiting is not yet part of the extremes, and this const method cannot book it;
// call Settle first if the memo is to include it.
RunSummaryMemo RunSummary::Memo() const {
  RunSummaryMemo memo;
  memo.PresentAtStart = presentAtStart_;
  MemoOutcome(ledger_.Initial(), memo.Initial, memo.InitialFault);
  MemoOutcome(ledger_.Carried(), memo.Carried, memo.CarriedFault);
  if (extremes_.MaxRelativeError())
    memo.MaxError = FormatExact(*extremes_.MaxRelativeError(), '.');
  memo.ErrorFault = extremes_.RelativeErrorFault();
  if (extremes_.MinDistance()) memo.MinDistance = FormatExact(*extremes_.MinDistance(), '.');
  memo.DistanceFault = extremes_.MinDistanceFault();
  return memo;
}

void RunSummary::AfterStep(const SimulationState& state) {
  if (stepping_ == nullptr) {
    ledger_.AfterStep(state, settings_);
    Keep(diagnose_(state, settings_));
    return;
  }
  // Booking runs one step behind. After step 1 the state only waits; step 2 evaluates it as its
  // starting point, and the values are taken from there, sparing a separate evaluation.
  if (waiting_) {
    // The state this step started from, as the step itself took it.
    const std::optional<StepEngine::StartValues> start = stepping_->StartQuantities();
    if (!start) throw std::logic_error("RunSummary: the step took no values of its start");
    const analysis::TotalAndDistance booked = analysis::TotalAndDistanceFromStep(*start);
    // Must precede ledger_.AfterStep: the booked total belongs to the previous state and is
    // compared with the ledger as it stood then, not after this step's update.
    extremes_.Observe(booked.MinDistance, ledger_.RelativeError(booked.Total));
  }
  ledger_.AfterStep(state, settings_);
  waiting_ = true;
}

void RunSummary::Observe(const analysis::Diagnostics& d) {
  extremes_.Observe(d, ledger_.RelativeError(d.Total));
}

// Besides booking, remembers the diagnostics for Finish. The engine path in AfterStep does not
// come through here, so last_ is stale until Settle runs.
void RunSummary::Keep(const analysis::Diagnostics& d) {
  Observe(d);
  last_ = d;
  haveLast_ = true;
}

SummaryRow RunSummary::Finish(const SimulationState& state, const std::string& fault,
                              std::int64_t faultStep, double seconds) {
  // The last state, which no step started from: evaluated on its own.
  Settle(state);
  // A continued run that made no step has booked no state of its own.
  if (!haveLast_) last_ = diagnose_(state, settings_);
  const analysis::Diagnostics& d = last_;
  SummaryRow row;
  row.FinalKinetic = Text(d.Kinetic);
  row.FinalTotal = Text(d.Total);
  row.MaxRelativeError = Text(extremes_.MaxRelativeError(), extremes_.RelativeErrorFault());
  row.MinDistance = Text(extremes_.MinDistance(), extremes_.MinDistanceFault());
  row.Present = d.Present;
  // Particles vanish in pairs here, so 10 present at the start and 6 at the end give (10 - 6) / 2
  // = 2.
  row.Annihilations = (presentAtStart_ - d.Present) / 2;
  row.Fault = fault;
  row.FaultStep = fault.empty() ? 0 : faultStep;
  row.Seconds = seconds;
  row.Sha256 = ConfigurationSha256(state);
  return row;
}

std::string SummaryJson(const SummaryRow& row, const std::optional<OutputOrigin>& origin) {
  std::string out = "{";
  // Writes the separator as well: `out` holds just "{" before the first key, so its size of 1
  // suppresses the comma.
  auto key = [&](const char* name) {
    if (out.size() > 1) out += ", ";
    out += '"';
    out += name;
    out += "\": ";
  };
  key("final_kinetic");
  AppendStringOrNull(out, row.FinalKinetic);
  key("final_total");
  AppendStringOrNull(out, row.FinalTotal);
  key("max_relative_error");
  AppendStringOrNull(out, row.MaxRelativeError);
  key("min_distance");
  AppendStringOrNull(out, row.MinDistance);
  key("present");
  out += std::to_string(row.Present);
  key("annihilations");
  out += std::to_string(row.Annihilations);
  key("fault");
  AppendStringOrNull(out, row.Fault);
  key("fault_step");
  // The row holds step 0 when there was no fault; null keeps that from reading as a fault at step
  // 0.
  out += row.Fault.empty() ? "null" : std::to_string(row.FaultStep);
  key("seconds");
  out += FormatFixed(row.Seconds, 6, '.');
  key("sha256");
  AppendStringOrNull(out, row.Sha256);
  if (origin) AppendOriginJson(out, *origin);
  out += "}\n";
  return out;
}

std::string ConfigurationSha256(const SimulationState& state) {
  SimulationState copy = state;  // filling the record leaves the caller's state as it is
  SaveSnapshot(copy);
  return Sha256Hex(copy.Record.Bytes.data(), copy.Record.Bytes.size());
}

}  // namespace orbenza::exchange
