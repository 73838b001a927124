#pragma once
// The few numbers that sum up one run: what `orbenza-cli run --summary` writes
// and what each row of a parameter sweep holds. Every value comes from the
// analysis library on the run's own states, after each complete step.

#include <cstdint>
#include <optional>
#include <string>

#include "analysis/Diagnostics.h"
#include "analysis/EnergyError.h"
#include "analysis/RunExtremes.h"
#include "exchange/OutputHeader.h"
#include "dynamics/StepEngine.h"
#include "state/SimulationState.h"

namespace orbenza::exchange {

struct SummaryRow {
  // Extended values in exact text; a quantity whose evaluation faulted holds
  // the fault's name, one that does not apply (a distance with fewer than two
  // slots) is empty.
  std::string FinalKinetic;      // kinetic energy after the last complete step
  std::string FinalTotal;        // total energy after the last complete step
  std::string MaxRelativeError;  // largest |(E - E0) / |E0|| over the run, step 0 included
                                 // ("NAN" once one was not-a-number)
  std::string MinDistance;       // smallest pair distance seen, step 0 included (or "NAN")
  int Present = 0;               // present slots at the end
  int Annihilations = 0;         // pairs removed during the run
  std::string Fault;             // the fault that ended the run, empty when none
  std::int64_t FaultStep = 0;    // the step that faulted (1-based), 0 when none
  double Seconds = 0;            // wall-clock time of the steps
  std::string Sha256;            // of the final configuration file's 6688 bytes
};

// The field names in the order of the JSON object and of a sweep row.
inline constexpr const char* kSummaryFields[] = {
    "final_kinetic", "final_total", "max_relative_error", "min_distance", "present",
    "annihilations", "fault",       "fault_step",         "seconds",      "sha256"};

// What a RunSummary has gathered up to some step, in text (extended values
// exact, "" for none): enough to go on from there with the same result.
struct RunSummaryMemo {
  int PresentAtStart = 0;
  std::string Initial, InitialFault;    // the ledger's E0, or its fault
  std::string Carried, CarriedFault;    // the energy annihilated pairs carried away
  std::string MaxError, ErrorFault;
  std::string MinDistance, DistanceFault;
};

// With the engine that steps the run (UseEngine), the quantities of each
// state come from the next step, which takes them of the state it starts from
// (the potential from its own pair terms, StepEngine::StartQuantities); a
// state no step starts from (the last, or one a checkpoint records) is
// evaluated on its own by Settle. Diagnosing every step then costs a few
// multiplications per pair and a pass over the slots. Without an engine, each
// state is diagnosed after its step; the values are the same either way.
class RunSummary {
 public:
  // With the state as loaded, before the first step.
  RunSummary(const SimulationState& start, const FormulaSettings& settings,
             StepEngine* engine = nullptr);
  // As it was when `memo` was taken, `state` being the state of that step.
  // Throws std::invalid_argument for a number that does not read.
  RunSummary(const RunSummaryMemo& memo, const SimulationState& state,
             const FormulaSettings& settings, StepEngine* engine = nullptr);
  ~RunSummary();
  RunSummary(RunSummary&&) noexcept;
  RunSummary& operator=(RunSummary&&) noexcept;

  // From now on `engine` steps the run, and nothing changes the state between
  // AfterStep and its next step; its start values are switched on.
  void UseEngine(StepEngine& engine);

  // What is gathered so far; call Settle with the state of the last AfterStep
  // first.
  RunSummaryMemo Memo() const;

  // After every complete step.
  void AfterStep(const SimulationState& state);
  // Books `state`, the state of the last AfterStep, now rather than from the
  // next step (before Memo).
  void Settle(const SimulationState& state);

  // `state` is the state after the last complete step; `fault` the fault's
  // message when one ended the run at step `faultStep`. Called once.
  SummaryRow Finish(const SimulationState& state, const std::string& fault,
                    std::int64_t faultStep, double seconds);

 private:
  // Books the quantities of one state of the run, in step order.
  void Observe(const analysis::Diagnostics& d);
  // The same, for a state the final values may be of (a step's states come
  // from the next step and are never the last: Finish evaluates that one).
  void Keep(const analysis::Diagnostics& d);

  FormulaSettings settings_;
  int presentAtStart_ = 0;
  analysis::EnergyLedger ledger_;
  StepEngine* stepping_ = nullptr;  // the run's engine, or none
  // With the engine: the state of the last AfterStep waits for the next step.
  bool waiting_ = false;
  analysis::Diagnoser diagnose_;  // the states the engine gives no values of
  analysis::Diagnostics last_;    // the last state booked, once haveLast_
  bool haveLast_ = false;
  analysis::RunExtremes extremes_;
};

// {"final_kinetic": "...", ..., "present": 4, ..., "fault": null, ...}: extended
// values as exact text strings, empty ones and no fault as null; then, with an
// `origin`, what produced the run (OutputHeader.h: "orbenza", "formula", ...,
// "source_sha256").
std::string SummaryJson(const SummaryRow& row,
                        const std::optional<OutputOrigin>& origin = std::nullopt);

// SHA-256 of the configuration file that WriteConfiguration would write for `state`.
std::string ConfigurationSha256(const SimulationState& state);

}  // namespace orbenza::exchange
