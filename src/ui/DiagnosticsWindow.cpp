#include "ui/DiagnosticsWindow.h"

#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>

#include "analysis/Conservation.h"
#include "dynamics/Interaction.h"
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
// The step rate is measured over at least this long (ms) while steps come in;
// a pause longer than this starts the measure again.
constexpr qint64 kRateWindow = 500;
// Lines of the latest values.
constexpr int kLatestLines = 10;
// Steps that can wait for their diagnosis.
constexpr std::size_t kPipelineDepth = 256;
// The panel of values is whole from this window width on (pixels), and never
// narrower than this.
constexpr int kWholePanelWidth = 800;
constexpr int kNarrowestPanel = 110;
// The relative error's line, linear and logarithmic.
constexpr const char* kErrorName = "(E - E0) / |E0|";
constexpr const char* kLogErrorName = "|E - E0| / |E0|";

// A failed outcome becomes NaN, which UpdatePlots leaves out of both the line and the axis range.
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

// The plot (0..3) that shows a series.
std::size_t ViewOf(int series) {
  return series <= DiagnosticsWindow::Total ? 0 : static_cast<std::size_t>(series) - 2;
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

// Members are destroyed in reverse order of declaration, so pipeline_ goes before the ledger,
// envelopes, rows and mutex that its callback Take uses. Keep it declared after them.
DiagnosticsWindow::~DiagnosticsWindow() = default;

void DiagnosticsWindow::BuildControls() {
  charts_ = new QWidget;
  charts_->setObjectName("Charts");
  auto* grid = new QGridLayout(charts_);
  grid->setContentsMargins(0, 0, 0, 0);
  const char* titles[] = {"Energy", "Relative energy error", "Momentum |p|",
                          "Smallest pair distance"};
  const char* names[] = {"EnergyChart", "ErrorChart", "MomentumChart", "DistanceChart"};
  const char* shortTitles[] = {"Energy", "Energy error", "|p|", "Smallest distance"};
  for (std::size_t k = 0; k < views_.size(); ++k) {
    views_[k] = new PlotView(titles[k], "step", charts_);
    views_[k]->setObjectName(names[k]);
    views_[k]->SetShortTitle(shortTitles[k]);
    // Redrawn several times a second during a run: plain lines draw fastest.
    views_[k]->setRenderHint(QPainter::Antialiasing, false);
    grid->addWidget(views_[k], static_cast<int>(k / 2), static_cast<int>(k % 2));
  }
  lines_[Kinetic] = views_[0]->AddLine("kinetic", QColor(0, 128, 0));
  lines_[Potential] = views_[0]->AddLine("potential", QColor(128, 0, 128));
  lines_[Total] = views_[0]->AddLine("total", QColor(0, 0, 160));
  lines_[RelativeError] = views_[1]->AddLine(kErrorName, QColor(192, 0, 0));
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
  pictures_ = MakePictureExportControls(
      this, [this] { ExportSvgClick(); }, Qt::Vertical);
  clear_ = new QPushButton("Clear");
  clear_->setObjectName("Clear");
  connect(clear_, &QPushButton::clicked, this, [this] { ClearClick(); });
  logErrorBox_ = new QCheckBox("Log |relative error|");
  logErrorBox_->setObjectName("LogError");
  xAxis_ = new QComboBox;
  xAxis_->setObjectName("XAxis");
  xAxis_->addItem("step");
  xAxis_->addItem("time");
  const auto optionChanged = [this] {
    refit_ = true;
    RefreshPlots();
  };
  connect(logErrorBox_, &QCheckBox::toggled, this, optionChanged);
  connect(xAxis_, &QComboBox::currentIndexChanged, this, optionChanged);
  auto* xRow = new QHBoxLayout;
  xRow->addWidget(new QLabel("x axis:"));
  xRow->addWidget(xAxis_);
  xRow->addStretch();

  // The values and commands scroll in a narrow window, leaving the plots room.
  auto* panel = new QWidget;
  auto* side = new QVBoxLayout(panel);
  side->setContentsMargins(0, 0, 0, 0);
  side->addWidget(latest_);
  side->addWidget(conserved_);
  side->addStretch();
  side->addWidget(logErrorBox_);
  side->addLayout(xRow);
  side->addWidget(clear_);
  side->addWidget(exports_.Csv);
  side->addWidget(exports_.Png);
  side->addWidget(pictures_.Svg);
  side->addWidget(pictures_.Size);
  auto* scroller = new QScrollArea;
  scroller->setObjectName("Panel");
  scroller->setWidget(panel);
  scroller->setWidgetResizable(true);
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // As wide as the values at the default size; a third of a narrow window.
  // At the default size the values fit without a scroll bar.
  panelWidth_ = panel->sizeHint().width();
  scroller->setMinimumWidth(kNarrowestPanel);
  scroller->setMaximumWidth(panelWidth_);
  panel_ = scroller;
  auto* layout = new QHBoxLayout(this);
  // The panel takes what its values need, the plots the rest.
  layout->addWidget(charts_, 1);
  layout->addWidget(scroller, 0);
}

void DiagnosticsWindow::Reset() {
  pipeline_->Clear();
  {
    const std::lock_guard<std::mutex> lock(recordMutex_);
    rows_.Clear();
    for (PlotEnvelope& envelope : envelopes_) envelope.Clear();
    logError_.Clear();
    ledger_.Clear();
  }
  lastStep_.reset();
  Record(state_.TimeCounter);
  RefreshPlots();
}

void DiagnosticsWindow::RecordStep(StepEngine* engine) {
  const std::int64_t step = state_.TimeCounter;
  if (!lastStep_ || step != *lastStep_ + 1) {
    Reset();
    return;
  }
  if (engine != nullptr && !engine->PotentialOn()) engine->SetPotentialOn(true, true);
  Record(step, engine);
  MeasureRate(step);
  ScheduleRefresh();
}

void DiagnosticsWindow::StepsUndone() {
  const std::int64_t step = state_.TimeCounter;
  // Steps of the undone run may still be waiting for their diagnosis.
  pipeline_->Drain(true);
  bool kept = false;
  {
    const std::lock_guard<std::mutex> lock(recordMutex_);
    kept = lastStep_ && step <= *lastStep_ && ledger_.CutAfter(step - 1);
    if (kept) {
      rows_.CutFrom(step);
      for (PlotEnvelope& envelope : envelopes_) envelope.CutFrom(step);
      logError_.CutFrom(step);
    }
  }
  if (!kept) {
    Reset();
    return;
  }
  // The state now is that of `step`, diagnosed again.
  Record(step);
  refit_ = true;
  RefreshPlots();
}

void DiagnosticsWindow::MeasureRate(std::int64_t step) {
  const qint64 now = clock_.elapsed();
  if (now - lastStepTime_ > kRateWindow || step < rateStep_) {
    // The first step after a pause: the rate is measured from here.
    rateStep_ = step;
    rateTime_ = now;
  } else if (now - rateTime_ >= kRateWindow) {
    stepsPerSecond_ =
        static_cast<double>(step - rateStep_) * 1000.0 / static_cast<double>(now - rateTime_);
    rateStep_ = step;
    rateTime_ = now;
  }
  lastStepTime_ = now;
}

void DiagnosticsWindow::Record(std::int64_t step, const StepEngine* engine) {
  const StepSettings settings = settings_ ? settings_() : StepSettings{};
  pipeline_->Submit(state_, settings.Formula, step, analysis::DiagnosticsPipeline::Wanted::Values,
                    engine);
  lastStep_ = step;
}

void DiagnosticsWindow::RunEnded() {
  pipeline_->Release();
  ScheduleRefresh();
}

void DiagnosticsWindow::Take(const analysis::DiagnosticsPipeline::Entry& entry) {
  const std::lock_guard<std::mutex> lock(recordMutex_);
  DiagnosticsRow row;
  row.Values = entry.Values;
  row.RelativeError = ledger_.Book(entry.Step, entry.State, entry.Formula, row.Values.Total);
  row.Dt = entry.State.Dt;
  const double values[kSeriesCount] = {
      PlotValue(row.Values.Kinetic),  PlotValue(row.Values.Potential),
      PlotValue(row.Values.Total),    PlotValue(row.RelativeError),
      PlotValue(MomentumSize(row.Values.Momentum)), PlotValue(row.Values.MinDistance)};
  for (int k = 0; k < kSeriesCount; ++k)
    envelopes_[static_cast<std::size_t>(k)].Add(entry.Step, values[k]);
  const Outcome<Extended>& error = row.RelativeError;
  logError_.Add(entry.Step, error.Ok() && *error.Value != 0
                                ? static_cast<double>(std::log10(std::fabs(*error.Value)))
                                : std::nan(""));
  rows_.Add(entry.Step, row);
}

void DiagnosticsWindow::Flush() { pipeline_->Drain(true); }

void DiagnosticsWindow::ScheduleRefresh() {
  // A running timer is left alone: restarting it at each step would push the redraw back for as
  // long as steps come faster than the interval.
  if (!refresh_->isActive()) refresh_->start();
}

std::vector<PlotPoint> DiagnosticsWindow::SeriesPoints(Series series) const {
  const PlotView* view = views_[ViewOf(series)];
  const int columns = std::max(1, static_cast<int>(view->chart()->plotArea().width()));
  const std::lock_guard<std::mutex> lock(recordMutex_);
  return envelopes_[static_cast<std::size_t>(series)].Reduce(columns);
}

void DiagnosticsWindow::RefreshPlots() {
  refresh_->stop();
  // Asked before the record is read: steps handed over after this are shown
  // by a later redraw (asked after, a step that joined the record meanwhile
  // would be left out until the next run).
  const bool complete = pipeline_->Idle();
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
  if (!complete) ScheduleRefresh();
}

std::vector<analysis::RecordSegment> DiagnosticsWindow::Segments() const {
  const std::lock_guard<std::mutex> lock(recordMutex_);
  return ledger_.Segments();
}

Extended DiagnosticsWindow::XOf(double step) const {
  const auto whole = static_cast<std::int64_t>(step);
  if (xAxis_->currentIndex() != 1) return whole;
  // As the export writes it: step x Dt, the Dt of that step.
  return static_cast<Extended>(whole) * ledger_.DtAt(whole);
}

void DiagnosticsWindow::UpdatePlots() {
  pipeline_->Drain(false);
  const bool logError = logErrorBox_->isChecked();
  const PlotView::Fit fit = refit_ ? PlotView::Fit::Tight : PlotView::Fit::Follow;
  refit_ = false;
  lines_[RelativeError]->setName(logError ? kLogErrorName : kErrorName);
  for (PlotView* view : views_) view->SetXTitle(xAxis_->currentText());
  std::vector<std::int64_t> starts;
  for (const analysis::RecordSegment& segment : Segments()) starts.push_back(segment.FirstStep);
  for (std::size_t v = 0; v < views_.size(); ++v) {
    const bool logarithmic = v == ViewOf(RelativeError) && logError;
    PlotRange range;
    double from = 0, to = 1;
    std::vector<std::pair<int, std::vector<PlotPoint>>> shown;
    for (int k = 0; k < kSeriesCount; ++k) {
      if (ViewOf(k) != v) continue;
      const int columns = std::max(1, static_cast<int>(views_[v]->chart()->plotArea().width()));
      std::vector<PlotPoint> points;
      {
        const std::lock_guard<std::mutex> lock(recordMutex_);
        const PlotEnvelope& envelope =
            logarithmic ? logError_ : envelopes_[static_cast<std::size_t>(k)];
        if (!envelopes_[static_cast<std::size_t>(k)].Empty()) {
          from = static_cast<double>(envelopes_[static_cast<std::size_t>(k)].FirstStep());
          to = static_cast<double>(envelopes_[static_cast<std::size_t>(k)].LastStep());
        }
        points = envelope.Reduce(columns);
      }
      for (const PlotPoint& p : points) range.Include(p.Value);
      shown.emplace_back(k, std::move(points));
    }
    Extended xFrom = 0, xTo = 1;
    std::vector<Extended> marks;
    {
      const std::lock_guard<std::mutex> lock(recordMutex_);
      xFrom = XOf(from);
      xTo = XOf(to);
      for (std::size_t s = 1; s < starts.size(); ++s)
        marks.push_back(XOf(static_cast<double>(starts[s])));
    }
    views_[v]->SetX(xFrom, xTo > xFrom ? xTo : xFrom + 1, false, fit);
    if (logarithmic)
      views_[v]->SetLogY(std::pow(10.0L, static_cast<Extended>(range.Any ? range.Low : -16)),
                         std::pow(10.0L, static_cast<Extended>(range.Any ? range.High : 0)),
                         QString());
    else
      views_[v]->SetLinearY(range.Low, range.High, QString(), fit);
    views_[v]->SetMarks(marks);
    for (const auto& [k, points] : shown) {
      QList<QPointF> plotted;
      plotted.reserve(static_cast<qsizetype>(points.size()));
      const std::lock_guard<std::mutex> lock(recordMutex_);
      for (const PlotPoint& p : points) {
        const double x = views_[v]->PlotX(XOf(p.Step));
        const double y = logarithmic ? p.Value : views_[v]->PlotY(p.Value);
        if (std::isfinite(x) && std::isfinite(y)) plotted.append({x, y});
      }
      lines_[static_cast<std::size_t>(k)]->replace(plotted);
    }
  }
  ShowLatest();
}

void DiagnosticsWindow::ShowLatest() {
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

void DiagnosticsWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Below the width that shows the values whole, the plots keep three quarters.
  const int widest = this->width() >= kWholePanelWidth
                         ? panelWidth_
                         : std::max(kNarrowestPanel, this->width() / 4);
  if (panel_->maximumWidth() != widest) panel_->setMaximumWidth(widest);
}

void DiagnosticsWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Steps made while the window was closed are not in the record: start it again.
  if (!lastStep_ || *lastStep_ != state_.TimeCounter) Reset();
}

void DiagnosticsWindow::ClearClick() { Reset(); }

void DiagnosticsWindow::ExportCsvClick() {
  RunExport(prompts_, this, ExportKind::Csv, [this](const QString& path) {
    // Without this, steps still in the pipeline would be missing from the file.
    Flush();
    ExportText(path, SeriesCsv());
  });
}

void DiagnosticsWindow::ExportPngClick() {
  RunExport(prompts_, this, ExportKind::Png, [this](const QString& path) {
    Flush();
    RefreshPlots();
    ExportPicture(path, *charts_, Caption(), ChosenSize(pictures_, *charts_));
  });
}

void DiagnosticsWindow::ExportSvgClick() {
  RunExport(prompts_, this, ExportKind::Svg, [this](const QString& path) {
    Flush();
    RefreshPlots();
    ExportSvg(path, *charts_, Caption(), ChosenSize(pictures_, *charts_));
  });
}

QString DiagnosticsWindow::Caption() const {
  const StepSettings settings = settings_ ? settings_() : StepSettings{};
  const std::vector<analysis::RecordSegment> segments = Segments();
  QString text = "Diagnostics: " + PlotSettingsText(settings.Formula) +
                 (settings.Cool ? ", Cool on" : ", Cool off");
  std::optional<std::pair<std::int64_t, DiagnosticsRow>> latest;
  {
    const std::lock_guard<std::mutex> lock(recordMutex_);
    latest = rows_.Latest();
  }
  if (!segments.empty() && latest)
    text += QString("; steps %1 to %2").arg(segments.front().FirstStep).arg(latest->first);
  text += QString("; x axis: %1; relative error: %2")
              .arg(xAxis_->currentText(),
                   logErrorBox_->isChecked() ? "log |relative error|" : "linear");
  for (std::size_t s = 1; s < segments.size(); ++s)
    text += QString("; from step %1: %2")
                .arg(segments[s].FirstStep)
                .arg(PlotSettingsText(segments[s].Settings));
  return text;
}

}  // namespace orbenza
