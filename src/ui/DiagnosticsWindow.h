#pragma once
// The diagnostics window (View > "Diagnostics…"): while it is open, every step
// of a run is diagnosed by the analysis library (energies, relative energy
// error, momentum, smallest pair distance) on worker threads beside the run
// (DiagnosticsPipeline) and recorded in step order by those threads; the plots show the
// record against the step reduced to their width (minimum and maximum per
// pixel column), beside the latest values, the step rate and whether the law
// conserves energy for these settings. The record holds every step in its
// envelopes and, for the export, the rows at a stride that doubles as the run
// grows (StridedRows), so memory stays bounded however long the run. A change
// of the law's settings during the record starts a new segment with its own E0
// (analysis/RecordSegments.h), marked in the plots by a dashed line.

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
#include "analysis/RecordSegments.h"
#include "dynamics/StepSettings.h"
#include "ui/PlotExport.h"
#include "views/PlotEnvelope.h"
#include "views/StridedRows.h"

class QCheckBox;
class QComboBox;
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
  // With `engine`, the engine of a run that goes on: the state waits for the
  // next step, which takes its quantities from its own pair terms (the engine
  // is asked for them), and a state waiting since the step before takes them
  // now; what waits when the run ends is diagnosed on its own (RunEnded).
  void RecordStep(StepEngine* engine = nullptr);
  // The run has ended: the state that waits for a next step is diagnosed on its own.
  void RunEnded();
  // After an undo or redo of steps: the record forgets the steps from the
  // state's TimeCounter on and records the state there again; a state beyond
  // the record, or before its first step, starts it again.
  void StepsUndone();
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
  // The record's segments: the first starts the record, each further one a
  // change of the formula, mode or groups (read as Rows()).
  std::vector<analysis::RecordSegment> Segments() const;
  // The caption of an exported picture: the settings of the plots and the record.
  QString Caption() const;

  // Handlers.
  void ExportCsvClick();
  void ExportPngClick();
  void ExportSvgClick();
  void ClearClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildControls();
  void Record(std::int64_t step, const StepEngine* engine = nullptr);
  // A diagnosed step joins the record (on a worker thread).
  void Take(const analysis::DiagnosticsPipeline::Entry& entry);
  void ScheduleRefresh();
  void ShowLatest();

  // The plots' lines and axes and the latest values, from the record.
  void UpdatePlots();
  // The x of a step on the plots: the step, or its time (step x Dt).
  Extended XOf(double step) const;
  // The step rate, measured while steps come in.
  void MeasureRate(std::int64_t step);

  const SimulationState& state_;
  std::function<StepSettings()> settings_;
  Prompts& prompts_;

  // Guards the record (rows_, envelopes_, ledger_), which the workers write.
  mutable std::mutex recordMutex_;
  StridedRows<DiagnosticsRow> rows_{kRowCapacity};
  std::array<PlotEnvelope, kSeriesCount> envelopes_;
  PlotEnvelope logError_;  // log10 |relative error|, for the logarithmic plot
  analysis::SegmentedLedger ledger_;
  std::unique_ptr<analysis::DiagnosticsPipeline> pipeline_;
  std::optional<std::int64_t> lastStep_;

  QElapsedTimer clock_;
  std::int64_t rateStep_ = 0;
  qint64 rateTime_ = 0;
  qint64 lastStepTime_ = 0;
  double stepsPerSecond_ = 0;
  // The plots' axes take their new range at once after an option changed.
  bool refit_ = false;

  QTimer* refresh_ = nullptr;
  QWidget* charts_ = nullptr;
  std::array<PlotView*, 4> views_{};
  std::array<QLineSeries*, kSeriesCount> lines_{};
  QLabel* latest_ = nullptr;
  QLabel* conserved_ = nullptr;
  QCheckBox* logErrorBox_ = nullptr;
  QComboBox* xAxis_ = nullptr;
  ExportButtons exports_;
  PictureExportControls pictures_;
  QPushButton* clear_ = nullptr;
  QWidget* panel_ = nullptr;  // the values and commands, scrolling
  int panelWidth_ = 0;        // what they need whole
};

}  // namespace orbenza
