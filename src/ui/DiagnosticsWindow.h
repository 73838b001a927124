#pragma once
// The diagnostics window (View > "Diagnostics…"): while it is open, every step
// of a run is diagnosed by the analysis library (energies, relative energy
// error, momentum, smallest pair distance) on worker threads beside the run
// (DiagnosticsPipeline) and recorded in step order by those threads; the plots show the
// record against the step reduced to their width (minimum and maximum per
// pixel column), beside the latest values, the step rate and whether the law
// conserves energy for these settings. The record holds every step in its
// envelopes and, for the export, the rows at a stride that doubles as the run
// grows (StridedRows), so memory stays bounded however long the run.

#include <QElapsedTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "analysis/DiagnosticsPipeline.h"
#include "analysis/DiagnosticsRow.h"
#include "analysis/EnergyError.h"
#include "dynamics/StepSettings.h"
#include "ui/PlotExport.h"
#include "views/PlotEnvelope.h"
#include "views/StridedRows.h"

class QLabel;
class QLineSeries;
class QPushButton;
class QTimer;

namespace orbenza {

class PlotView;
class Prompts;

class DiagnosticsWindow : public QWidget {
  Q_OBJECT
 public:
  // The plotted series, in the order of Series().
  enum Series { Kinetic, Potential, Total, RelativeError, Momentum, MinDistance, kSeriesCount };
  // Rows kept for the export before the stride doubles.
  static constexpr std::size_t kRowCapacity = 20000;

  // `settings`: the main window's formula, mode, group switches and Cool as
  // they stand; `workers`: the threads that diagnose the steps beside the run.
  DiagnosticsWindow(const SimulationState& state, std::function<StepSettings()> settings,
                    Prompts& prompts, int workers, QWidget* parent = nullptr);
  ~DiagnosticsWindow() override;

  // Starts the record again with the state as it is now, at step TimeCounter.
  void Reset();
  // After a step: records the state at its TimeCounter. A step that does not
  // follow the last one recorded (a command reset the count) starts the record again.
  void RecordStep();
  // Redraws the plots and the latest values from the record (done at display
  // rate while steps come in, less often when a redraw takes long).
  void RefreshPlots();
  // Waits until every step handed over so far is in the record; the record
  // otherwise follows the run by the steps still being diagnosed.
  void Flush();

  // The record; read it only while no step is being diagnosed (after Flush,
  // with the run stopped): the workers write it.
  const StridedRows<DiagnosticsRow>& Rows() const { return rows_; }
  // The record as the batch program's "run --diagnostics" writes it: the
  // conservation line, the header, then the rows kept.
  std::string SeriesCsv() const;
  // The points a plot shows for one series.
  std::vector<PlotPoint> SeriesPoints(Series series) const;

  // Handlers.
  void ExportCsvClick();
  void ExportPngClick();
  void ClearClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void Record(std::int64_t step);
  // A diagnosed step joins the record (on a worker thread).
  void Take(const analysis::DiagnosticsPipeline::Entry& entry);
  void ScheduleRefresh();
  void ShowLatest();

  // The plots' lines and axes and the latest values, from the record.
  void UpdatePlots();

  const SimulationState& state_;
  std::function<StepSettings()> settings_;
  Prompts& prompts_;

  // Guards the record (rows_, envelopes_, ledger_), which the workers write.
  mutable std::mutex recordMutex_;
  StridedRows<DiagnosticsRow> rows_{kRowCapacity};
  std::array<PlotEnvelope, kSeriesCount> envelopes_;
  std::unique_ptr<analysis::EnergyLedger> ledger_;
  std::unique_ptr<analysis::DiagnosticsPipeline> pipeline_;
  std::optional<std::int64_t> lastStep_;

  QElapsedTimer clock_;
  std::int64_t rateStep_ = 0;
  qint64 rateTime_ = 0;
  double stepsPerSecond_ = 0;

  QTimer* refresh_ = nullptr;
  QWidget* charts_ = nullptr;
  std::array<PlotView*, 4> views_{};
  std::array<QLineSeries*, kSeriesCount> lines_{};
  QLabel* latest_ = nullptr;
  QLabel* conserved_ = nullptr;
  ExportButtons exports_;
  QPushButton* clear_ = nullptr;
};

}  // namespace orbenza
