#include "DiagnosticsOutput.h"

#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

#include "DiagnosticsText.h"
#include "analysis/Conservation.h"
#include "analysis/EnergyError.h"
#include "state/FileIo.h"

namespace orbenza::cli {

namespace {

// "# energy conserved: yes|no (REASON)", the header, then one row at step 0
// and every K steps. The rows are computed on a thread of their own from
// copies of the states, while the run goes on, and written in step order; the
// run waits only when that thread falls behind by more than kQueue states. The
// energy ledger also sees every step at which slots were removed, so an
// annihilation is booked at the step it happens even between two rows.
class DiagnosticsOutput : public RunOutput {
 public:
  DiagnosticsOutput(std::string target, std::int64_t every)
      : target_(std::move(target)), every_(every) {}
  ~DiagnosticsOutput() override { Abandon(); }

  void OnStart(const SimulationState& state, const StepSettings& settings) override {
    formula_ = settings.Formula;
    file_.emplace(target_);
    rows_ = "# energy conserved: " +
            analysis::ConservationText(
                analysis::CheckConservation(state, settings.Formula, settings.Cool)) +
            "\n" + kDiagnosticsHeader + "\n";
    ledger_.emplace(state, settings.Formula);
    present_ = state.Table.Present;
    stop_ = false;
    worker_ = std::thread([this] { Work(); });
    Push(state, 0, true);
  }

  void AfterStep(const SimulationState& state, std::int64_t done) override {
    const bool row = done % every_ == 0;
    const bool removed = !(state.Table.Present == present_);
    if (!row && !removed) return;
    present_ = state.Table.Present;
    Push(state, done, row);
  }

  void Commit(const SimulationState&, const RunEnd&) override {
    StopWorker();
    file_->Append(rows_);
    file_->Commit();
    file_.reset();
  }

  void Abandon() noexcept override {
    StopWorker();
    file_.reset();
    rows_.clear();
  }

 private:
  static constexpr std::size_t kQueue = 64;
  static constexpr std::size_t kBufferSize = 1 << 16;

  struct Job {
    SimulationState State;
    std::int64_t Step = 0;
    bool Row = false;  // false: only slots removed, for the ledger
  };

  void Push(const SimulationState& state, std::int64_t step, bool row) {
    std::string chunk;
    {
      std::unique_lock lock(mutex_);
      space_.wait(lock, [this] { return queue_.size() < kQueue; });
      queue_.push_back(Job{state, step, row});
      if (rows_.size() > kBufferSize) chunk.swap(rows_);
    }
    ready_.notify_one();
    if (!chunk.empty()) file_->Append(chunk);
  }

  void Work() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return !queue_.empty() || stop_; });
        if (queue_.empty()) return;
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      space_.notify_one();
      ledger_->AfterStep(job.State, formula_);
      if (!job.Row) continue;
      const analysis::Diagnostics d = analysis::Diagnose(job.State, formula_);
      std::string row;
      AppendDiagnosticsRow(row, job.Step, static_cast<Extended>(job.Step) * job.State.Dt, d,
                           ledger_->RelativeError(d.Total));
      std::lock_guard lock(mutex_);
      rows_ += row;
    }
  }

  // Lets the worker finish what is queued and joins it.
  void StopWorker() noexcept {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    ready_.notify_all();
    if (worker_.joinable()) worker_.join();
  }

  std::string target_;
  std::int64_t every_;
  FormulaSettings formula_;
  std::optional<file_io::ReplacementFile> file_;
  SlotArray<std::uint8_t> present_;             // as of the last state queued
  std::optional<analysis::EnergyLedger> ledger_;  // the worker's, once it runs

  std::thread worker_;
  std::mutex mutex_;
  std::condition_variable ready_, space_;
  std::deque<Job> queue_;  // guarded by mutex_
  std::string rows_;       // text not yet written; guarded by mutex_
  bool stop_ = false;      // guarded by mutex_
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
