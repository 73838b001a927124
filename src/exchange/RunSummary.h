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

class RunSummary {
 public:
  // With the state as loaded, before the first step.
  RunSummary(const SimulationState& start, const FormulaSettings& settings);
  // As it was when `memo` was taken, `state` being the state of that step.
  // Throws std::invalid_argument for a number that does not read.
  RunSummary(const RunSummaryMemo& memo, const SimulationState& state,
             const FormulaSettings& settings);

  RunSummaryMemo Memo() const;

  // After every complete step.
  void AfterStep(const SimulationState& state);

  // `state` is the state after the last complete step; `fault` the fault's
  // message when one ended the run at step `faultStep`.
  SummaryRow Finish(const SimulationState& state, const std::string& fault,
                    std::int64_t faultStep, double seconds) const;

 private:
  void Observe(const SimulationState& state);

  FormulaSettings settings_;
  int presentAtStart_ = 0;
  analysis::EnergyLedger ledger_;
  analysis::Diagnoser diagnose_;  // each step's quantities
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
