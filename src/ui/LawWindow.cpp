/*
 * Plots the interaction and the potential of one pair of particles against their distance r, marks
 * the equilibria and exports the result as CSV, PNG or SVG. A change of a control leads to Redraw,
 * which lets Evaluate rebuild setup_, grid_, law_, curve_ and equilibria_ and then has the Show
 * methods display them. The mouse readout and the CSV export ask the law_ of the last evaluation
 * again instead of reading the drawn points. An error in the input ends the evaluation, empties
 * the plots and takes the place of the status text.
 */
#include "ui/LawWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QScatterSeries>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>

#include "analysis/Equilibria.h"
#include "dynamics/Interaction.h"
#include "exchange/LawText.h"
#include "exchange/OutputHeader.h"
#include "ui/EditText.h"
#include "ui/PlotExport.h"
#include "ui/PlotView.h"
#include "ui/Prompts.h"
#include "views/SymLogScale.h"

namespace orbenza {

using analysis::Outcome;
using edit_text::NumberText;
using edit_text::TextNumber;

namespace {

// The defaults of the typed parameters: those of the examples.
constexpr const char* kDefaultValues[] = {"1", "1", "5", "10", "15"};
// Runs parallel to kDefaultValues, and in the same order as the fields array in ReadSetup. values_
// is filled by the same index, so a change of order has to be made in all of these together.
constexpr const char* kValueNames[] = {"A", "B", "C", "D", "F"};
// The first view of the curve: around the PES bond length at the defaults.
constexpr double kDefaultFrom = 0.6;
constexpr double kDefaultTo = 2.5;
// Has to lie within the range of the points box, 2 to 100000, or the box clamps it.
constexpr int kDefaultPoints = 400;

// A point that cannot be calculated shows its fault in place of the number, so the readout and the
// status line need no separate case for it.
QString OutcomeText(const Outcome<Extended>& outcome) {
  return outcome.Ok() ? NumberText(*outcome.Value) : QString::fromStdString(outcome.Fault);
}

}  // namespace

// The state is held by reference and must outlive the window. formula is kept as a function and
// called at each evaluation, so the settings are those of that moment. BuildControls has to run
// first, because ConnectControls uses the widgets it creates; it also means that setting the
// defaults triggers no Redraw. The constructor itself draws no curve.
LawWindow::LawWindow(const SimulationState& state, std::function<FormulaSettings()> formula,
                     Prompts& prompts, QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state), formula_(std::move(formula)), prompts_(prompts) {
  setObjectName("LawWindow");
  setWindowTitle("Interaction Law");
  BuildControls();
  ConnectControls();
  resize(760, 640);
}

LawWindow::~LawWindow() = default;

// Creates the widgets with their defaults, then arranges them: rows of controls on top, the status
// below, the charts in the middle, and the equilibria and the readout at the bottom.
void LawWindow::BuildControls() {
  auto* pair = new QHBoxLayout;
  // Both radio buttons end up with the same parent, the controls widget, and that makes them
  // exclusive: checking one unchecks the other.
  fromSlots_ = new QRadioButton("Slots:");
  fromSlots_->setObjectName("PairFromSlots");
  fromSlots_->setChecked(true);
  slotI_ = new QSpinBox;
  slotI_->setObjectName("SlotI");
  slotJ_ = new QSpinBox;
  slotJ_->setObjectName("SlotJ");
  for (QSpinBox* box : {slotI_, slotJ_}) box->setRange(1, kSlotCount);
  slotI_->setValue(1);
  slotJ_->setValue(2);
  pair->addWidget(fromSlots_);
  pair->addWidget(new QLabel("acted on"));
  pair->addWidget(slotI_);
  pair->addWidget(new QLabel("acting"));
  pair->addWidget(slotJ_);
  pair->addSpacing(16);
  fromValues_ = new QRadioButton("Values:");
  fromValues_->setObjectName("PairFromValues");
  pair->addWidget(fromValues_);
  for (int k = 0; k < 5; ++k) {
    auto* box = new QLineEdit(kDefaultValues[k]);
    box->setObjectName(QString("Law") + kValueNames[k]);
    box->setMaximumWidth(56);
    pair->addWidget(new QLabel(kValueNames[k]));
    pair->addWidget(box);
    values_.push_back(box);
  }
  parity_ = new QComboBox;
  parity_->setObjectName("Parity");
  // ReadSetup goes by the index: 0 is opposite parity, 1 is the same parity. The order of these
  // two entries must stay.
  parity_->addItem("opposite parity");
  parity_->addItem("same parity");
  pair->addWidget(parity_);
  pair->addStretch();

  auto* range = new QHBoxLayout;
  // Written with the locale's decimal separator, because Evaluate reads the box back with that
  // same separator.
  from_ = new QLineEdit(NumberText(kDefaultFrom));
  from_->setObjectName("RangeFrom");
  to_ = new QLineEdit(NumberText(kDefaultTo));
  to_->setObjectName("RangeTo");
  for (QLineEdit* box : {from_, to_}) box->setMaximumWidth(90);
  points_ = new QSpinBox;
  points_->setObjectName("Points");
  // The range comes before the value: a new spin box ends at 99, so 400 set first would be cut to
  // 99.
  points_->setRange(2, 100000);
  points_->setValue(kDefaultPoints);
  logR_ = new QCheckBox("Logarithmic r");
  logR_->setObjectName("LogR");
  symLog_ = new QCheckBox("Symmetric log interaction");
  symLog_->setObjectName("SymLog");
  exports_ = MakeExportButtons(this, [this] { ExportCsvClick(); }, [this] { ExportPngClick(); });
  range->addWidget(new QLabel("r from"));
  range->addWidget(from_);
  range->addWidget(new QLabel("to"));
  range->addWidget(to_);
  range->addWidget(new QLabel("points"));
  range->addWidget(points_);
  range->addWidget(logR_);
  range->addWidget(symLog_);
  range->addStretch();
  range->addWidget(exports_.Csv);
  range->addWidget(exports_.Png);
  pictures_ = MakePictureExportControls(
      this, [this] { ExportSvgClick(); }, Qt::Horizontal);
  auto* pictures = new QHBoxLayout;
  pictures->addStretch();
  pictures->addWidget(pictures_.Size);
  pictures->addWidget(pictures_.Svg);

  status_ = new QLabel;
  status_->setObjectName("Status");
  status_->setWordWrap(true);
  charts_ = new QWidget;
  charts_->setObjectName("Charts");
  interactionView_ = new PlotView("Interaction (positive pushes apart)", "r", charts_);
  interactionView_->setObjectName("InteractionChart");
  potentialView_ = new PlotView("Potential", "r", charts_);
  potentialView_->setObjectName("PotentialChart");
  chartLayout_ = new QVBoxLayout(charts_);
  chartLayout_->setContentsMargins(0, 0, 0, 0);
  chartLayout_->addWidget(interactionView_, 3);
  chartLayout_->addWidget(potentialView_, 2);
  // Lets eventFilter see the resizing of the charts area, which depends on the other widgets as
  // well as on the size of the window.
  charts_->installEventFilter(this);
  // The plots take the room the controls leave, however little.
  charts_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
  // The order of these calls fixes the places of the series in the chart: 0 is the line, 1 the
  // stable and 2 the unstable markers. ShowCurve fetches and casts them by these numbers, so a
  // series added in between would break its casts.
  interactionView_->AddLine("interaction", QColor(0, 0, 160));
  interactionView_->AddMarkers("stable", QColor(0, 128, 0), true);
  interactionView_->AddMarkers("unstable", QColor(200, 0, 0), false);
  potentialView_->AddLine("potential", QColor(128, 0, 128));
  potentialView_->HideLegend();
  interactionView_->SetShortTitle("Interaction");
  equilibriaText_ = new QLabel;
  equilibriaText_->setObjectName("EquilibriaText");
  equilibriaText_->setWordWrap(true);
  equilibriaText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  readout_ = new QLabel(" ");
  readout_->setObjectName("Readout");
  readout_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  // The rows of controls scroll sideways in a narrow window.
  auto* controls = new QWidget;
  auto* rows = new QVBoxLayout(controls);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->addLayout(pair);
  rows->addLayout(range);
  rows->addLayout(pictures);
  auto* scroller = new QScrollArea;
  scroller->setObjectName("Controls");
  scroller->setWidget(controls);
  scroller->setWidgetResizable(true);
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Measured after all rows are in place. The height of the horizontal scroll bar is added so that
  // the bar, when it appears, does not cover the last row; the vertical bar is switched off and
  // could not bring it back into view.
  scroller->setFixedHeight(controls->sizeHint().height() +
                           scroller->horizontalScrollBar()->sizeHint().height());
  // Ignoring the width hint keeps the long rows of controls from forcing a minimum width on the
  // window.
  scroller->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scroller);
  layout->addWidget(status_);
  layout->addWidget(charts_, 1);
  layout->addWidget(equilibriaText_);
  layout->addWidget(readout_);
}

// Switches the two plots between stacked and side by side as the charts area changes size. The
// event is only observed and goes on to the base class.
bool LawWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == charts_ && event->type() == QEvent::Resize) {
    // Below this height two plots one above the other leave their labels no room.
    constexpr int kStackedHeight = 300;
    // An area of 700 x 250 puts the plots side by side; 200 x 250 keeps them stacked, since
    // halving so small a width would gain nothing; 700 x 400 is high enough to stack.
    const bool sideBySide =
        charts_->height() < kStackedHeight && charts_->width() >= charts_->height();
    const auto direction = sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // The layout is touched only when the direction really changes, not at every resize. Stacked,
    // the interaction gets 3 parts of the height against 2; side by side, both get equal widths.
    if (chartLayout_->direction() != direction) {
      chartLayout_->setDirection(direction);
      chartLayout_->setStretch(0, sideBySide ? 1 : 3);
      chartLayout_->setStretch(1, sideBySide ? 1 : 2);
    }
  }
  return QWidget::eventFilter(watched, event);
}

void LawWindow::ConnectControls() {
  const auto redraw = [this] { Redraw(); };
  for (QRadioButton* button : {fromSlots_, fromValues_})
    connect(button, &QRadioButton::toggled, this, [this](bool on) {
      // Switching the source toggles both buttons, one off and one on. Reacting only to the one
      // that goes on gives a single Redraw.
      if (on) Redraw();
    });
  for (QSpinBox* box : {slotI_, slotJ_, points_})
    connect(box, &QSpinBox::valueChanged, this, redraw);
  // The text boxes report when editing is finished, not at every key, so a half-typed number such
  // as "1." is not evaluated and shown as an error.
  for (QLineEdit* box : values_) connect(box, &QLineEdit::editingFinished, this, redraw);
  for (QLineEdit* box : {from_, to_}) connect(box, &QLineEdit::editingFinished, this, redraw);
  connect(parity_, &QComboBox::currentIndexChanged, this, redraw);
  for (QCheckBox* box : {logR_, symLog_}) connect(box, &QCheckBox::toggled, this, redraw);
  // Both plots share the r axis, so either one can drive the readout; only the horizontal position
  // is used.
  connect(interactionView_, &PlotView::MouseAt, this, [this](QPointF p) { MouseAt(p.x()); });
  connect(potentialView_, &PlotView::MouseAt, this, [this](QPointF p) { MouseAt(p.x()); });
}

// Collects the formula settings, the parameters of the acting particle and the parity from the
// controls. A typed value that is not a number throws, and Redraw shows the error. Without a
// formula function the default settings apply.
analysis::LawSetup LawWindow::ReadSetup() const {
  analysis::LawSetup setup;
  setup.Settings = formula_ ? formula_() : FormulaSettings{};
  analysis::PairParameters& p = setup.Acting;
  // Pointers into setup.Acting, so both branches below can fill the five parameters by index.
  Extended* fields[] = {&p.A, &p.B, &p.C, &p.D, &p.F};
  if (fromSlots_->isChecked()) {
    const int i = slotI_->value();
    const int j = slotJ_->value();
    const ParticleTable& t = state_.Table;
    // Only the acting slot j gives parameters; slot i, the one acted on, matters for the parity
    // alone.
    const Extended values[] = {t.A[j], t.B[j], t.C[j], t.D[j], t.F[j]};
    for (int k = 0; k < 5; ++k) *fields[k] = values[k];
    // The sign of the difference does not matter: slots 1 and 2 give -1 % 2 = -1, not 0, so
    // opposite; slots 2 and 6 give -4 % 2 = 0, so the same.
    setup.PairParity = (i - j) % 2 == 0 ? analysis::Parity::Same : analysis::Parity::Opposite;
  } else {
    for (int k = 0; k < 5; ++k) *fields[k] = TextNumber(values_[static_cast<std::size_t>(k)]->text());
    setup.PairParity =
        parity_->currentIndex() == 1 ? analysis::Parity::Same : analysis::Parity::Opposite;
  }
  return setup;
}

// Brings the whole window in line with the controls. Boxes of the source not chosen are disabled
// first, so this holds even when the evaluation fails.
void LawWindow::Redraw() {
  const bool bySlots = fromSlots_->isChecked();
  slotI_->setEnabled(bySlots);
  slotJ_->setEnabled(bySlots);
  for (QLineEdit* box : values_) box->setEnabled(!bySlots);
  parity_->setEnabled(!bySlots);
  QString error;
  try {
    Evaluate();
  } catch (const std::exception& failure) {
    error = QString::fromUtf8(failure.what());
    // Drops what was calculated before the error, so that no partial curve or markers stand beside
    // the error text. The Show methods still run and clear the plots.
    curve_.clear();
    equilibria_ = {};
  }
  ShowCurve();
  ShowEquilibria();
  ShowStatus(error);
  // The mouse may not have moved since, so the readout is worked out again at its last r under the
  // new law.
  if (readoutR_) readout_->setText(ReadoutAt(*readoutR_));
}

// Clears the old results before reading any control. When an input is refused, law_ is therefore
// empty, and ReadoutAt and CurveCsv return empty texts instead of values of the earlier law.
void LawWindow::Evaluate() {
  curve_.clear();
  grid_.clear();
  equilibria_ = {};
  law_.reset();
  setup_ = ReadSetup();
  if (fromSlots_->isChecked() && slotI_->value() == slotJ_->value())
    throw std::runtime_error("Choose two different slots.");
  const Extended from = TextNumber(from_->text());
  const Extended to = TextNumber(to_->text());
  // Written as a negation so that a NaN, for which every comparison is false, is refused too; the
  // check for the logarithmic r does the same.
  if (!(from < to)) throw std::runtime_error("The range needs r from below r to.");
  if (logR_->isChecked() && !(from > 0))
    throw std::runtime_error("A logarithmic r needs r from above 0.");
  grid_ = analysis::DistanceGrid(
      from, to, points_->value(),
      logR_->isChecked() ? analysis::Spacing::Log : analysis::Spacing::Linear);
  // Built only after all checks have passed. A point that faults does not throw here: its row
  // stays in curve_ with the fault, which ShowStatus counts.
  law_.emplace(setup_);
  curve_.reserve(grid_.size());
  for (const Extended r : grid_) curve_.push_back({r, law_->Interaction(r), law_->Potential(r)});
  equilibria_ = analysis::FindEquilibria(*law_, grid_);
}

// Works in a fixed order: the symmetric log scale from the values, the ranges, the axes, and only
// then the points, whose PlotX and PlotY depend on the axes.
void LawWindow::ShowCurve() {
  auto* interaction = static_cast<QLineSeries*>(interactionView_->chart()->series().at(0));
  auto* stable = static_cast<QScatterSeries*>(interactionView_->chart()->series().at(1));
  auto* unstable = static_cast<QScatterSeries*>(interactionView_->chart()->series().at(2));
  auto* potential = static_cast<QLineSeries*>(potentialView_->chart()->series().at(0));

  const bool symLog = symLog_->isChecked();
  std::vector<Extended> forces;
  for (const LawCurveRow& row : curve_)
    if (row.Interaction.Ok()) forces.push_back(*row.Interaction.Value);
  const SymLogScale scale = FitSymLog(forces);

  // The ranges first: the axes decide the plot units of the points.
  Extended forceLow = 0, forceHigh = 0, potentialLow = 0, potentialHigh = 0;
  bool anyForce = false, anyPotential = false;
  Extended largest = 0;
  bool negative = false, positive = false;
  // What a linear plot can show: the values within the range of double (one
  // below it shows as 0, one above it not at all), in extended precision.
  const auto include = [](Extended value, Extended& low, Extended& high, bool& any) {
    if (!std::isfinite(static_cast<double>(value))) return;
    if (static_cast<double>(value) == 0) value = 0;
    // The first value replaces the initial 0 instead of being compared with it: potentials from 5
    // to 9 give the limits 5 and 9, not 0 and 9.
    low = any ? std::min(low, value) : value;
    high = any ? std::max(high, value) : value;
    any = true;
  };
  for (const LawCurveRow& row : curve_) {
    if (row.Interaction.Ok()) {
      const Extended value = *row.Interaction.Value;
      // Each mode applies its own test: a value counts when it can be drawn on the scale in use.
      // largest and the two signs are needed for the ticks of the symmetric log axis, the low and
      // high limits only for the linear one.
      if (symLog ? std::isfinite(scale.Map(value)) : std::isfinite(value)) {
        if (!symLog) include(value, forceLow, forceHigh, anyForce);
        if (std::fabs(value) > largest) largest = std::fabs(value);
        negative = negative || value < 0;
        positive = positive || value > 0;
      }
    }
    if (row.Potential.Ok())
      include(*row.Potential.Value, potentialLow, potentialHigh, anyPotential);
  }
  // Holds mapped values, in units of the symmetric log scale, unlike forceLow and forceHigh, which
  // are the interaction itself.
  PlotRange forceRange;
  if (symLog)
    for (const LawCurveRow& row : curve_)
      if (row.Interaction.Ok()) forceRange.Include(scale.Map(*row.Interaction.Value));
  forceRange.Include(0);
  // The axis of the interaction holds 0, where the equilibria are marked.
  forceLow = std::min<Extended>(forceLow, 0);
  forceHigh = std::max<Extended>(forceHigh, 0);

  // With no curve, after an error, the axis runs from 0 to 1. That start of 0 also turns off the
  // logarithmic axis below, which cannot begin at 0 even if its box is checked.
  const double from = curve_.empty() ? 0 : static_cast<double>(curve_.front().R);
  const double to = curve_.empty() ? 1 : static_cast<double>(curve_.back().R);
  for (PlotView* view : {interactionView_, potentialView_})
    view->SetX(from, to, logR_->isChecked() && from > 0);
  if (symLog)
    interactionView_->SetTickedY(SymLogTicks(scale, largest, 5, negative, positive),
                                 forceRange.Low, forceRange.High, "interaction (symmetric log)");
  else
    interactionView_->SetLinearY(forceLow, forceHigh, "interaction");
  potentialView_->SetLinearY(potentialLow, potentialHigh, "potential");

  QList<QPointF> forcePoints, potentialPoints;
  for (const LawCurveRow& row : curve_) {
    if (row.Interaction.Ok()) {
      const Extended value = *row.Interaction.Value;
      // Map already gives plot units on the symmetric log axis, while a linear value still has to
      // go through PlotY. A point that is not finite is left out, and the line joins its
      // neighbours.
      const double y = symLog ? scale.Map(value) : interactionView_->PlotY(value);
      if (std::isfinite(y)) forcePoints.append({interactionView_->PlotX(row.R), y});
    }
    if (row.Potential.Ok()) {
      const double y = potentialView_->PlotY(*row.Potential.Value);
      if (std::isfinite(y)) potentialPoints.append({potentialView_->PlotX(row.R), y});
    }
  }
  QList<QPointF> stablePoints, unstablePoints;
  for (const analysis::Equilibrium& e : equilibria_.Found) {
    // The interaction is zero at an equilibrium, so the marker sits on the zero line at that r.
    const QPointF point(interactionView_->PlotX(e.R), 0.0);
    (e.Kind == analysis::EquilibriumKind::Stable ? stablePoints : unstablePoints).append(point);
  }
  // Each replace swaps the full list of points, so an empty list wipes what the last evaluation
  // drew.
  interaction->replace(forcePoints);
  stable->replace(stablePoints);
  unstable->replace(unstablePoints);
  potential->replace(potentialPoints);
}

// Lists the equilibria with their kinds, or says that the range holds none; with no curve the text
// stays empty.
void LawWindow::ShowEquilibria() {
  QStringList found;
  for (const analysis::Equilibrium& e : equilibria_.Found)
    found << QString("r = %1 (%2)").arg(NumberText(e.R), analysis::KindName(e.Kind));
  QString text;
  if (!found.isEmpty())
    text = "Equilibria: " + found.join("; ");
  else if (!curve_.empty())
    text = QString("No equilibrium between %1 and %2.")
               .arg(NumberText(curve_.front().R), NumberText(curve_.back().R));
  // A fault ends the search early, so the text before it speaks only for the part of the range up
  // to this r.
  if (equilibria_.FaultAt)
    text += QString(" The search stops at r = %1: %2.")
                .arg(NumberText(*equilibria_.FaultAt), QString::fromStdString(equilibria_.Fault));
  equilibriaText_->setText(text);
}

// Describes the evaluated setup and, when points fault, how many and why the first did. An error
// replaces all of it.
void LawWindow::ShowStatus(const QString& error) {
  QString text = PlotSettingsText(setup_.Settings);
  if (fromSlots_->isChecked())
    text += QString("; slot %1 acting on slot %2").arg(slotJ_->value()).arg(slotI_->value());
  text += setup_.PairParity == analysis::Parity::Same ? " (same parity)" : " (opposite parity)";
  const analysis::PairParameters& p = setup_.Acting;
  text += QString(": A %1, B %2, C %3, D %4, F %5")
              .arg(NumberText(p.A), NumberText(p.B), NumberText(p.C), NumberText(p.D),
                   NumberText(p.F));
  int faults = 0;
  const LawCurveRow* first = nullptr;
  for (const LawCurveRow& row : curve_) {
    // A point counts once even if both its values fault. Of the first such point the fault of the
    // interaction is shown, and that of the potential only if the interaction is fine.
    if (row.Interaction.Ok() && row.Potential.Ok()) continue;
    if (!first) first = &row;
    ++faults;
  }
  if (first)
    text += QString(". %1 of %2 points fault, the first at r = %3: %4")
                .arg(faults)
                .arg(curve_.size())
                .arg(NumberText(first->R),
                     OutcomeText(first->Interaction.Ok() ? first->Potential : first->Interaction));
  // When the controls could not be read, setup_ still holds the earlier values, so the description
  // built above must not be shown.
  if (!error.isEmpty()) text = error;
  QPalette palette = status_->palette();
  palette.setColor(QPalette::WindowText, error.isEmpty() ? Qt::black : QColor(192, 0, 0));
  status_->setPalette(palette);
  status_->setText(text);
}

// Calculates the law at exactly this r, without interpolating between the points of the curve, so
// it can also show a fault that lies between two of them.
QString LawWindow::ReadoutAt(Extended r) {
  if (!law_) return QString();
  return QString("r = %1   interaction = %2   potential = %3")
      .arg(NumberText(r), OutcomeText(law_->Interaction(r)), OutcomeText(law_->Potential(r)));
}

// A position that gives no finite r is ignored, and the last readout stays. The r is remembered
// for the next Redraw.
void LawWindow::MouseAt(double r) {
  if (!std::isfinite(r)) return;
  readoutR_ = r;
  readout_->setText(ReadoutAt(r));
}

// The header and the table come from setup_, law_ and grid_ of the last evaluation. The table is
// calculated anew from the law in extended precision, not taken from the drawn points, so the
// scales chosen for the plots do not affect it.
std::string LawWindow::CurveCsv() {
  if (!law_) return std::string();
  std::optional<std::string> fault;
  return exchange::CsvHeaderLine(exchange::LawOrigin(setup_.Settings)) +
         exchange::LawTable(*law_, grid_, fault);
}

void LawWindow::ExportCsvClick() {
  RunExport(prompts_, this, ExportKind::Csv,
            [this](const QString& path) { ExportText(path, CurveCsv()); });
}

// The picture is taken from charts_, the parent of both plots, so it holds them in their present
// arrangement, stacked or side by side. The SVG export does the same.
void LawWindow::ExportPngClick() {
  RunExport(prompts_, this, ExportKind::Png, [this](const QString& path) {
    ExportPicture(path, *charts_, Caption(), ChosenSize(pictures_, *charts_));
  });
}

void LawWindow::ExportSvgClick() {
  RunExport(prompts_, this, ExportKind::Svg, [this](const QString& path) {
    ExportSvg(path, *charts_, Caption(), ChosenSize(pictures_, *charts_));
  });
}

// The calls of arg fill the lowest numbers left: first 1 to 3, then 4 with the point count, then 5
// and 6. Their order must follow the numbering. The first part is the status text as shown, an
// error included.
QString LawWindow::Caption() const {
  return QString("Interaction law: %1; r from %2 to %3, %4 points, %5 r, %6 interaction")
      .arg(status_->text(), from_->text(), to_->text())
      .arg(points_->value())
      .arg(logR_->isChecked() ? "logarithmic" : "linear",
           symLog_->isChecked() ? "symmetric log" : "linear");
}

}  // namespace orbenza
