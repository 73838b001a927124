#include "ui/DiagnosticsWindow.h"

#include <QChart>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>

#include "analysis/Conservation.h"
#include "exchange/OutputHeader.h"
#include "state/NumberText.h"
#include "ui/DiagnosticsCsv.h"
#include "ui/EditText.h"
#include "ui/PlotExport.h"
#include "ui/PlotView.h"
#include "ui/Prompts.h"

namespace orbenza {

using analysis::Outcome;
using edit_text::LocaleSeparator;
using edit_text::NumberText;

namespace {

// Plots are redrawn at most this often while steps come in (ms)...
constexpr qint64 kRefreshInterval = 200;
// ...and, when a redraw takes long, only after this many times its duration,
// so that the plots take at most about 1/kPlotShare of the window's thread
// from a run; but at least this often (ms).
constexpr qint64 kPlotShare = 20;
constexpr qint64 kLongestInterval = 2000;
// The step rate is measured over at least this long (ms).
constexpr qint64 kRateWindow = 500;
// Lines of the latest values.
constexpr int kLatestLines = 10;
// Steps that can wait for their diagnosis.
constexpr std::size_t kPipelineDepth = 256;

double PlotValue(const Outcome<Extended>& outcome) {
  return outcome.Ok() ? static_cast<double>(*outcome.Value) : std::nan("");
}

// |p| of the momentum, for the plot and the latest values.
Outcome<Extended> MomentumSize(const Outcome<analysis::Vector3>& momentum) {
  if (!momentum.Ok()) return Outcome<Extended>::Failed(momentum.Fault);
  const analysis::Vector3& p = *momentum.Value;
  return Outcome<Extended>::Of(std::sqrt(p.X * p.X + p.Y * p.Y + p.Z * p.Z));
}

QString Text(const Outcome<Extended>& outcome) {
  if (outcome.Ok()) return NumberText(*outcome.Value);
  return outcome.Fault.empty() ? QString("-") : QString::fromStdString(outcome.Fault);
}

}  // namespace

DiagnosticsWindow::DiagnosticsWindow(const SimulationState& state,
                                     std::function<StepSettings()> settings, Prompts& prompts,
                                     int workers, QWidget* parent)
    : QWidget(parent, Qt::Window),
      state_(state),
      settings_(std::move(settings)),
      prompts_(prompts),
      pipeline_(std::make_unique<analysis::DiagnosticsPipeline>(
          workers, kPipelineDepth,
          [this](const analysis::DiagnosticsPipeline::Entry& e) { Take(e); })) {
  setObjectName("DiagnosticsWindow");
  setWindowTitle("Diagnostics");
  BuildControls();
  refresh_ = new QTimer(this);
  refresh_->setSingleShot(true);
  refresh_->setInterval(static_cast<int>(kRefreshInterval));
  connect(refresh_, &QTimer::timeout, this, [this] { RefreshPlots(); });
  clock_.start();
  resize(900, 640);
}

DiagnosticsWindow::~DiagnosticsWindow() = default;

void DiagnosticsWindow::BuildControls() {
  charts_ = new QWidget;
  charts_->setObjectName("Charts");
  auto* grid = new QGridLayout(charts_);
  grid->setContentsMargins(0, 0, 0, 0);
  const char* titles[] = {"Energy", "Relative energy error", "Momentum |p|",
                          "Smallest pair distance"};
  const char* names[] = {"EnergyChart", "ErrorChart", "MomentumChart", "DistanceChart"};
  for (std::size_t k = 0; k < views_.size(); ++k) {
    views_[k] = new PlotView(titles[k], "step", charts_);
    views_[k]->setObjectName(names[k]);
    // Redrawn several times a second during a run: plain lines draw fastest.
    views_[k]->setRenderHint(QPainter::Antialiasing, false);
    grid->addWidget(views_[k], static_cast<int>(k / 2), static_cast<int>(k % 2));
  }
  lines_[Kinetic] = views_[0]->AddLine("kinetic", QColor(0, 128, 0));
  lines_[Potential] = views_[0]->AddLine("potential", QColor(128, 0, 128));
  lines_[Total] = views_[0]->AddLine("total", QColor(0, 0, 160));
  lines_[RelativeError] = views_[1]->AddLine("(E - E0) / |E0|", QColor(192, 0, 0));
  lines_[Momentum] = views_[2]->AddLine("|p|", QColor(0, 96, 128));
  lines_[MinDistance] = views_[3]->AddLine("smallest distance", QColor(128, 64, 0));

  latest_ = new QLabel;
  latest_->setObjectName("Latest");
  latest_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  latest_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  // Wide enough for the longest values, and fixed: a label that took the size
  // of each new text would lay the window out again at every refresh.
  const QFontMetrics metrics(latest_->font());
  int widest = 230;
  for (const char* line : {"Relative energy error: -8.88888888888888E-4888",
                           "Smallest distance: 8.88888888888888E-4888 (slots 88 and 88)",
                           "Relative energy error: Invalid floating point operation"})
    widest = std::max(widest, metrics.horizontalAdvance(QString(line)) + 8);
  // Fixed in both directions: a new text then lays nothing out again.
  latest_->setFixedSize(widest, metrics.lineSpacing() * kLatestLines + 4);
  conserved_ = new QLabel;
  conserved_->setObjectName("Conserved");
  conserved_->setWordWrap(true);
  exports_ = MakeExportButtons(this, [this] { ExportCsvClick(); }, [this] { ExportPngClick(); });
  clear_ = new QPushButton("Clear");
  clear_->setObjectName("Clear");
  connect(clear_, &QPushButton::clicked, this, [this] { ClearClick(); });

  auto* side = new QVBoxLayout;
  side->addWidget(latest_);
  side->addWidget(conserved_);
  side->addStretch();
  side->addWidget(clear_);
  side->addWidget(exports_.Csv);
  side->addWidget(exports_.Png);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(charts_, 1);
  layout->addLayout(side);
}

void DiagnosticsWindow::Reset() {
  pipeline_->Clear();
  {
    const std::lock_guard<std::mutex> lock(recordMutex_);
    rows_.Clear();
    for (PlotEnvelope& envelope : envelopes_) envelope.Clear();
    ledger_.reset();
  }
  lastStep_.reset();
  Record(state_.TimeCounter);
  RefreshPlots();
}

void DiagnosticsWindow::RecordStep() {
  const std::int64_t step = state_.TimeCounter;
  if (!lastStep_ || step != *lastStep_ + 1) {
    Reset();
    return;
  }
  Record(step);
  ScheduleRefresh();
}

void DiagnosticsWindow::Record(std::int64_t step) {
  const StepSettings settings = settings_ ? settings_() : StepSettings{};
  pipeline_->Submit(state_, settings.Formula, step);
  lastStep_ = step;
}

void DiagnosticsWindow::Take(const analysis::DiagnosticsPipeline::Entry& entry) {
  const std::lock_guard<std::mutex> lock(recordMutex_);
  if (!ledger_)
    ledger_ = std::make_unique<analysis::EnergyLedger>(entry.State, entry.Formula);
  else
    ledger_->AfterStep(entry.State, entry.Formula);
  DiagnosticsRow row;
  row.Values = entry.Values;
  row.RelativeError = ledger_->RelativeError(row.Values.Total);
  row.Dt = entry.State.Dt;
  const double values[kSeriesCount] = {
      PlotValue(row.Values.Kinetic),  PlotValue(row.Values.Potential),
      PlotValue(row.Values.Total),    PlotValue(row.RelativeError),
      PlotValue(MomentumSize(row.Values.Momentum)), PlotValue(row.Values.MinDistance)};
  for (int k = 0; k < kSeriesCount; ++k)
    envelopes_[static_cast<std::size_t>(k)].Add(entry.Step, values[k]);
  rows_.Add(entry.Step, row);
}

void DiagnosticsWindow::Flush() { pipeline_->Drain(true); }

void DiagnosticsWindow::ScheduleRefresh() {
  if (!refresh_->isActive()) refresh_->start();
}

std::vector<PlotPoint> DiagnosticsWindow::SeriesPoints(Series series) const {
  const PlotView* view = views_[series <= Total ? 0 : static_cast<std::size_t>(series) - 2];
  const int columns = std::max(1, static_cast<int>(view->chart()->plotArea().width()));
  const std::lock_guard<std::mutex> lock(recordMutex_);
  return envelopes_[static_cast<std::size_t>(series)].Reduce(columns);
}

void DiagnosticsWindow::RefreshPlots() {
  refresh_->stop();
  QElapsedTimer duration;
  duration.start();
  UpdatePlots();
  // The plots are painted once, by the event loop, after this; what their last
  // paint took counts with the update.
  double painting = 0;
  for (const PlotView* view : views_) painting += view->LastPaintMs();
  const auto spent = static_cast<qint64>(static_cast<double>(duration.elapsed()) + painting);
  refresh_->setInterval(
      static_cast<int>(std::clamp(spent * kPlotShare, kRefreshInterval, kLongestInterval)));
  // Steps still being diagnosed after the run stopped are shown by a later redraw.
  if (!pipeline_->Idle()) ScheduleRefresh();
}

void DiagnosticsWindow::UpdatePlots() {
  pipeline_->Drain(false);
  for (std::size_t v = 0; v < views_.size(); ++v) {
    PlotRange range;
    double from = 0, to = 1;
    for (int k = 0; k < kSeriesCount; ++k) {
      const std::size_t view = k <= Total ? 0 : static_cast<std::size_t>(k) - 2;
      if (view != v) continue;
      {
        const std::lock_guard<std::mutex> lock(recordMutex_);
        const PlotEnvelope& envelope = envelopes_[static_cast<std::size_t>(k)];
        if (!envelope.Empty()) {
          from = static_cast<double>(envelope.FirstStep());
          to = static_cast<double>(envelope.LastStep());
        }
      }
      QList<QPointF> points;
      for (const PlotPoint& p : SeriesPoints(static_cast<Series>(k))) {
        if (!std::isfinite(p.Value)) continue;
        points.append({p.Step, p.Value});
        range.Include(p.Value);
      }
      lines_[static_cast<std::size_t>(k)]->replace(points);
    }
    views_[v]->SetX(from, to > from ? to : from + 1, false, PlotView::Fit::Follow);
    views_[v]->SetLinearY(range.Low, range.High, QString(), PlotView::Fit::Follow);
  }
  ShowLatest();
}

void DiagnosticsWindow::ShowLatest() {
  const qint64 now = clock_.elapsed();
  const std::int64_t step = lastStep_.value_or(0);
  if (step < rateStep_) rateStep_ = step;
  if (now - rateTime_ >= kRateWindow) {
    stepsPerSecond_ = static_cast<double>(step - rateStep_) * 1000.0 / static_cast<double>(now - rateTime_);
    rateStep_ = step;
    rateTime_ = now;
  }
  std::optional<std::pair<std::int64_t, DiagnosticsRow>> latest;
  {
    const std::lock_guard<std::mutex> lock(recordMutex_);
    latest = rows_.Latest();
  }
  QString text;
  if (latest) {
    const analysis::Diagnostics& d = latest->second.Values;
    QString distance = Text(d.MinDistance);
    if (d.MinDistance.Ok()) distance += QString(" (slots %1 and %2)").arg(d.MinSlotI).arg(d.MinSlotJ);
    text = QString(
               "Step: %1\nSteps per second: %2\n\nKinetic energy: %3\nPotential energy: %4\n"
               "Total energy: %5\nRelative energy error: %6\nMomentum |p|: %7\n"
               "Smallest distance: %8\nPresent: %9")
               .arg(latest->first)
               .arg(QString::fromStdString(FormatFixed(stepsPerSecond_, 0, LocaleSeparator())))
               .arg(Text(d.Kinetic), Text(d.Potential), Text(d.Total),
                    Text(latest->second.RelativeError), Text(MomentumSize(d.Momentum)), distance)
               .arg(d.Present);
  }
  latest_->setText(text);
  const StepSettings settings = settings_ ? settings_() : StepSettings{};
  const analysis::Conservation conservation =
      analysis::CheckConservation(state_, settings.Formula, settings.Cool);
  conserved_->setText("Energy conserved: " +
                      QString::fromStdString(analysis::ConservationText(conservation)));
}

std::string DiagnosticsWindow::SeriesCsv() const {
  const StepSettings settings = settings_ ? settings_() : StepSettings{};
  const std::lock_guard<std::mutex> lock(recordMutex_);
  const auto& rows = rows_.Rows();
  const std::int64_t steps = rows.empty() ? 0 : rows.back().first;
  return DiagnosticsCsv(
      exchange::RunOrigin(settings, state_.Dt, steps,
                          exchange::SourceOf(state_, state_.CurrentFileName)),
      analysis::CheckConservation(state_, settings.Formula, settings.Cool), rows);
}

void DiagnosticsWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Steps made while the window was closed are not in the record: start it again.
  if (!lastStep_ || *lastStep_ != state_.TimeCounter) Reset();
}

void DiagnosticsWindow::ClearClick() { Reset(); }

void DiagnosticsWindow::ExportCsvClick() {
  RunExport(prompts_, this, ExportKind::Csv, [this](const QString& path) {
    Flush();
    ExportText(path, SeriesCsv());
  });
}

void DiagnosticsWindow::ExportPngClick() {
  RunExport(prompts_, this, ExportKind::Png, [this](const QString& path) {
    Flush();
    RefreshPlots();
    ExportPicture(path, *charts_);
  });
}

}  // namespace orbenza
