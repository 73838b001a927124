#include "DiagnosticsOutput.h"

#include <charconv>
#include <optional>

#include "DiagnosticsRows.h"
#include "ResumedFile.h"
#include "state/Errors.h"
#include "state/NumberText.h"
#include "exchange/DiagnosticsText.h"
#include "analysis/Conservation.h"
#include "analysis/DiagnosedCopy.h"
#include "dynamics/StepEngine.h"
#include "state/FileIo.h"

namespace orbenza::cli {

namespace {

// An energy of the ledger in a resume record: KEY its exact text, or
// KEY.fault the fault that stopped it.
void RecordOutcome(ResumeRecord& resume, const std::string& key,
                   const analysis::Outcome<Extended>& outcome) {
  resume.Set(key, outcome.Ok() ? FormatExact(*outcome.Value, '.') : std::string());
  resume.Set(key + ".fault", outcome.Fault);
}

analysis::Outcome<Extended> OutcomeOf(const ResumeRecord& resume, const std::string& key) {
  analysis::Outcome<Extended> outcome;
  outcome.Fault = resume.Get(key + ".fault");
  const std::string& text = resume.Get(key);
  if (!text.empty()) {
    outcome.Value = ParseExact(text, '.');
    if (!outcome.Value) throw IoError("Not a number in " + key + "=: " + text);
  }
  return outcome;
}

// The line of the run's origin ("# orbenza VERSION: formula=..."), "# energy
// conserved: yes|no (REASON)", the header, then one row at step 0, every K
// steps and the last complete step. The rows are computed beside the run
// (DiagnosticsRows): each row's values come from the next step, its text from
// as many threads as the step engine leaves free, written in step order; the
// run waits only when they fall behind by a whole queue. The energy ledger also sees every
// step at which slots were removed, so an annihilation is booked at the step it
// happens even between two rows.
class DiagnosticsOutput : public RunOutput {
 public:
  DiagnosticsOutput(std::string target, std::int64_t every, int workers)
      : target_(std::move(target)), every_(every), workers_(workers) {}
  ~DiagnosticsOutput() override { Abandon(); }

  void OnStart(const SimulationState& state, const StepSettings& settings,
               const exchange::OutputOrigin& origin) override {
    file_io::RemoveStaleTemporaries(target_);
    file_.emplace(target_);
    Append(exchange::DiagnosticsHead(
        origin, analysis::CheckConservation(state, settings.Formula, settings.Cool)));
    rows_.emplace(state, settings.Formula, workers_, kQueue);
    present_ = state.Table.Present;
    rows_->Push(state, 0, true);
  }

  void Resume(const SimulationState& state, const StepSettings& settings,
              const exchange::OutputOrigin&, const ResumeRecord& resume,
              std::int64_t done) override {
    const std::string kept = ResumedText(resume, "diagnostics", target_);
    const analysis::EnergyLedger ledger(
        OutcomeOf(resume, "diagnostics.e0"), OutcomeOf(resume, "diagnostics.carried"),
        state.Table.Present);
    lastRow_ = std::stoll(resume.Get("diagnostics.last"));
    file_io::RemoveStaleTemporaries(target_);
    file_.emplace(target_);
    file_->Append(kept);
    written_ = kept.size();
    rows_.emplace(ledger, state, done, settings.Formula, workers_, kQueue);
    present_ = state.Table.Present;
  }

  // The rows so far are worked off and written, so the ledger has booked every
  // state up to this step.
  void Flush(ResumeRecord& resume) override {
    rows_->Finish();
    Append(rows_->Take());
    RecordFile(resume, "diagnostics", *file_, written_);
    resume.Set("diagnostics.last", std::to_string(lastRow_));
    RecordOutcome(resume, "diagnostics.e0", rows_->Ledger().Initial());
    RecordOutcome(resume, "diagnostics.carried", rows_->Ledger().Carried());
  }

  // A row waits for the next step, which takes the quantities of the state it
  // starts from; the last row and one before a checkpoint are diagnosed on
  // their own.
  void UseEngine(StepEngine& engine) override { rows_->UseEngine(engine, every_ == 1); }

  void AfterStep(const SimulationState& state, std::int64_t done) override {
    const bool row = done % every_ == 0;
    const bool removed = !(state.Table.Present == present_);
    if (!row && !removed) {
      rows_->AfterStep();
      return;
    }
    present_ = state.Table.Present;
    rows_->Push(state, done, row);
    if (row) lastRow_ = done;
    const std::string chunk = rows_->Take(kBufferSize);
    if (!chunk.empty()) Append(chunk);
  }

  void Commit(const SimulationState& state, const RunEnd& end) override {
    if (end.Done != lastRow_) rows_->Push(state, end.Done, true);
    rows_->Finish();
    Append(rows_->Take());
    rows_.reset();
    file_->Commit();
    file_.reset();
  }

  void Abandon() noexcept override {
    rows_.reset();
    file_.reset();
  }

 private:
  void Append(const std::string& text) {
    file_->Append(text);
    written_ += text.size();
  }

  // Deep enough that a worker is woken only once every kWakeBatch steps.
  static constexpr std::size_t kQueue = 256;
  static constexpr std::size_t kBufferSize = 1 << 16;

  std::string target_;
  std::int64_t every_;
  int workers_;
  std::optional<file_io::ReplacementFile> file_;
  SlotArray<std::uint8_t> present_;      // as of the last state queued
  std::int64_t lastRow_ = 0;             // the step of the last row queued
  std::optional<DiagnosticsRows> rows_;  // between OnStart and Commit
  std::uint64_t written_ = 0;            // bytes handed to file_
};

// The step engine's threads as `run` asks for them (--threads, by default 0);
// `run` itself rejects a value that does not read.
int EngineThreads(const ParsedArgs& args) {
  int requested = 0;
  if (auto v = args.Value("threads")) std::from_chars(v->data(), v->data() + v->size(), requested);
  return StepEngine::PoolSize(requested);
}

std::unique_ptr<RunOutput> MakeDiagnostics(const ParsedArgs& args) {
  auto target = args.Value("diagnostics");
  if (!target) return nullptr;
  return std::make_unique<DiagnosticsOutput>(*target, EveryOption(args),
                                             analysis::DiagnosticsWorkers(EngineThreads(args)));
}

}  // namespace

const RunOutputKind& DiagnosticsOutputKind() {
  static const RunOutputKind kind{
      {{"diagnostics", 0, true}},
      "      --diagnostics FILE.csv\n"
      "                          write the line '# orbenza VERSION: formula=...' as\n"
      "                          --trajectory does, the line '# energy conserved: yes'\n"
      "                          or '# energy conserved: no (REASON)', then\n"
      "                          step,time,kinetic,potential,total,relative_error,\n"
      "                          px,py,pz,lx,ly,lz,cx,cy,cz,min_distance,present at\n"
      "                          step 0, every K steps (--every) and the last step;\n"
      "                          time = step x Dt,\n"
      "                          relative_error = (E - E0) / |E0| counting the energy\n"
      "                          that annihilated pairs carried away; a cell that a\n"
      "                          fault stopped holds the fault's name\n",
      MakeDiagnostics};
  return kind;
}

}  // namespace orbenza::cli
