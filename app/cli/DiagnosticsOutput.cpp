#include "DiagnosticsOutput.h"

#include <limits>
#include <optional>

#include "DiagnosticsText.h"
#include "TextTrajectory.h"
#include "analysis/Conservation.h"
#include "analysis/EnergyError.h"

namespace orbenza::cli {

namespace {

// "# energy conserved: yes|no (REASON)", the header, then one row per record.
// The energy ledger follows every step, so that an annihilation is booked at
// the step it happens even between two records.
class DiagnosticsOutput : public TextTrajectory {
 public:
  using TextTrajectory::TextTrajectory;

  void OnStart(const SimulationState& state, const StepSettings& settings) override {
    conservation_ = analysis::CheckConservation(state, settings.Formula, settings.Cool);
    ledger_.emplace(state, settings.Formula);
    TextTrajectory::OnStart(state, settings);
  }

  void AfterStep(const SimulationState& state, std::int64_t done) override {
    ledger_->AfterStep(state, Settings().Formula);
    TextTrajectory::AfterStep(state, done);
  }

 protected:
  std::string Header() const override {
    return "# energy conserved: " + analysis::ConservationText(conservation_) + "\n" +
           kDiagnosticsHeader + "\n";
  }

  void AppendRecord(std::string& rows, const SimulationState& state,
                    std::int64_t step) const override {
    const analysis::Diagnostics d = analysis::Diagnose(state, Settings().Formula);
    AppendDiagnosticsRow(rows, step, static_cast<Extended>(step) * state.Dt, d,
                         ledger_->RelativeError(d.Total));
  }

 private:
  analysis::Conservation conservation_;
  std::optional<analysis::EnergyLedger> ledger_;
};

std::unique_ptr<RunOutput> MakeDiagnostics(const ParsedArgs& args) {
  auto target = args.Value("diagnostics");
  if (!target) return nullptr;
  std::int64_t every = 1;
  if (auto v = args.Value("every"))
    every = ParseCount(*v, 1, std::numeric_limits<std::int32_t>::max(), "--every");
  return std::make_unique<DiagnosticsOutput>(*target, every);
}

}  // namespace

const RunOutputKind& DiagnosticsOutputKind() {
  static const RunOutputKind kind{
      {{"diagnostics", 0, true}},
      "      --diagnostics FILE.csv\n"
      "                          write the line '# energy conserved: yes' or\n"
      "                          '# energy conserved: no (REASON)', then\n"
      "                          step,time,kinetic,potential,total,relative_error,\n"
      "                          px,py,pz,lx,ly,lz,cx,cy,cz,min_distance,present at\n"
      "                          step 0 and every K steps (--every); time = step x Dt,\n"
      "                          relative_error = (E - E0) / |E0| counting the energy\n"
      "                          that annihilated pairs carried away; a cell that a\n"
      "                          fault stopped holds the fault's name\n",
      MakeDiagnostics};
  return kind;
}

}  // namespace orbenza::cli
