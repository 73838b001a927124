// What the plot windows read out follows every change: a new law under the
// mouse, "&Yes" in the open editing dialog, an undone run, a stopped run; and
// a settings change during the record starts a new segment with its own E0.

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <sstream>

#include "support/PlotFixture.h"
#include "ui/EditDlg.h"
#include "ui/EditDlgLink.h"
#include "ui/PlotView.h"

namespace orbenza::testing {
namespace {

class PlotReadoutsTest : public PlotFixture {
 protected:
  // The rows of a diagnostics CSV, without the conservation line.
  static std::string CsvRows(const std::string& csv) { return csv.substr(csv.find('\n') + 1); }
  std::string BatchDiagnostics(std::int64_t steps, const QStringList& options) {
    const QString out = QString::fromStdString(File("batch.csv"));
    RunCli(QStringList{"run", QString::fromStdString(File("square.orbz")), "-n",
                       QString::number(steps), "--diagnostics", out} +
           options);
    return ReadBytes(out.toStdString());
  }
  static QString LatestLine(DiagnosticsWindow* window, const QString& start) {
    for (const QString& line : In<QLabel>(window, "Latest")->text().split('\n'))
      if (line.startsWith(start)) return line;
    return QString();
  }
};

// The readout keeps the distance the mouse chose and reads the new law there.
TEST_F(PlotReadoutsTest, TheLawReadoutFollowsANewLawWithoutAMouseMove) {
  OpenSquare(true);  // slot 4 with B 1.5
  Choose("Exponential", "Gravoscope");
  LawWindow* law = OpenLaw();
  In<QSpinBox>(law, "SlotJ")->setValue(3);  // slots 1 and 3: same parity, where the mode acts
  emit In<PlotView>(law, "InteractionChart")->MouseAt(QPointF(1, 0));
  QLabel* readout = In<QLabel>(law, "Readout");
  const QString underE = readout->text();
  ASSERT_EQ(underE, law->ReadoutAt(1));
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"formula", [this] { Child<QRadioButton>("PolyExpSum")->setChecked(true); }},
      {"mode", [this] { Child<QRadioButton>("Taoscope")->setChecked(true); }},
      {"group", [this] { Child<QCheckBox>("CheckBox2")->setChecked(true); }},
      {"acting slot", [law] { In<QSpinBox>(law, "SlotJ")->setValue(4); }},
  };
  QString before = underE;
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_EQ(readout->text(), law->ReadoutAt(1));
    EXPECT_NE(readout->text(), before);
    EXPECT_TRUE(readout->text().startsWith("r = 1   interaction = "));
    before = readout->text();
  }
}

// The real editing dialog, opened by File > New as the program links it: each
// "&Yes" reaches the law window while the dialog stays open.
TEST_F(PlotReadoutsTest, TheLawWindowFollowsYesInTheOpenEditingDialog) {
  OpenSquare();
  Choose("Exponential", "Gravoscope");
  LawWindow* law = OpenLaw();
  TEditDlg dialog(
      state, prompts, [this] { return form->TaonMode(); }, form.get());
  LinkEditDialog(*form, dialog);
  ASSERT_EQ(law->Setup().Acting.A, 1);
  const Extended before = *law->Curve()[10].Interaction.Value;
  std::vector<Extended> seen;
  QTimer::singleShot(0, &dialog, [&] {
    dialog.DavezTableSelectCell(2);  // the acting slot of the law window
    for (const char* value : {"3", "0.5"}) {
      dialog.findChild<QLineEdit*>("EditA")->setText(value);
      QTest::mouseClick(dialog.findChild<QPushButton*>("Submit"), Qt::LeftButton);
      seen.push_back(law->Setup().Acting.A);
      EXPECT_NEAR(static_cast<double>(*law->Curve()[10].Interaction.Value /
                                      (law->Setup().Acting.A * before)),
                  1, 1e-15);
    }
    dialog.reject();
  });
  form->New1Click();
  EXPECT_EQ(seen, (std::vector<Extended>{3, 0.5L}));
  EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join('\n').toStdString();
}

// Undo of a run takes the record back to the step it undid, as a batch run of
// that many steps writes it; undo of the first run leaves its first step, and
// redo, whose steps the record never saw, starts it again.
TEST_F(PlotReadoutsTest, UndoOfARunDropsTheUndoneStepsFromTheRecord) {
  OpenSquare();
  Choose("PolyExpSum", "Taoscope");
  DiagnosticsWindow* window = OpenDiagnostics();
  RunSteps(10);
  const std::int64_t first = state.TimeCounter;
  RunSteps(10);
  ASSERT_GT(state.TimeCounter, first);

  form->Undo1Click();
  ASSERT_EQ(state.TimeCounter, first);
  EXPECT_EQ(RecordedSteps(*window), Steps(0, first));
  window->RefreshPlots();
  EXPECT_EQ(LatestLine(window, "Step: "), QString("Step: %1").arg(first));
  EXPECT_EQ(CsvRows(window->SeriesCsv()),
            CsvRows(BatchDiagnostics(first, {"-f", "PES", "-m", "taon"})));
  const std::vector<PlotPoint> totals = window->SeriesPoints(DiagnosticsWindow::Total);
  ASSERT_FALSE(totals.empty());
  EXPECT_EQ(totals.back().Step, static_cast<double>(first));

  // The record goes on from there as if the undone steps had never been made.
  RunSteps(5);
  EXPECT_EQ(RecordedSteps(*window), Steps(0, state.TimeCounter));
  EXPECT_EQ(CsvRows(window->SeriesCsv()),
            CsvRows(BatchDiagnostics(state.TimeCounter, {"-f", "PES", "-m", "taon"})));

  form->Undo1Click();
  form->Undo1Click();
  ASSERT_EQ(state.TimeCounter, 0);
  EXPECT_EQ(RecordedSteps(*window), Steps(0, 0));
  form->Redo1Click();
  EXPECT_EQ(RecordedSteps(*window), Steps(state.TimeCounter, state.TimeCounter));
  EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join('\n').toStdString();
}

// The rate is that of the run: once it stops, later redraws leave it as it was.
TEST_F(PlotReadoutsTest, StepsPerSecondStaysAsItWasAfterStop) {
  OpenSquare();
  Choose("PolyExpSum", "Taoscope");
  DiagnosticsWindow* window = OpenDiagnostics();
  auto* go = Child<QPushButton>("Go");
  QElapsedTimer running;
  bool queued = false;
  form->SetAfterStepObserver([&] {
    if (!queued && running.elapsed() > 800) {
      queued = true;
      QTimer::singleShot(0, go, &QPushButton::click);
    }
  });
  running.start();
  go->click();
  form->SetAfterStepObserver({});
  window->Flush();
  window->RefreshPlots();
  const QString stopped = LatestLine(window, "Steps per second: ");
  ASSERT_FALSE(stopped.isEmpty());
  EXPECT_NE(stopped, "Steps per second: 0") << "the run was measured";
  QTest::qWait(700);
  window->RefreshPlots();
  Child<QRadioButton>("Exponential")->setChecked(true);  // redraws the window too
  EXPECT_EQ(LatestLine(window, "Steps per second: "), stopped);
}

// A formula, mode or group change between steps, at rest or during a run,
// starts a segment whose E0 is its first step's energy under the new law: the
// relative error starts again from 0 and stays small; the plots mark where.
TEST_F(PlotReadoutsTest, ASettingsChangeStartsANewSegmentWithItsOwnE0) {
  const struct {
    const char* what;
    bool duringRun;
    std::function<void()> change;
    FormulaSettings after;
  } cases[] = {
      {"formula at rest",
       false,
       [this] { Child<QRadioButton>("Exponential")->setChecked(true); },
       {FormulaKind::E, true}},
      {"mode during a run",
       true,
       [this] { Child<QRadioButton>("Gravoscope")->setChecked(true); },
       {FormulaKind::PES, false}},
      {"group during a run",
       true,
       [this] { Child<QCheckBox>("CheckBox2")->setChecked(true); },
       {FormulaKind::PES, true, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OpenSquare();
    Choose("PolyExpSum", "Taoscope");
    DiagnosticsWindow* window = OpenDiagnostics();
    RunSteps(10);
    if (c.duringRun)
      ASSERT_TRUE(DuringRunAt(state.TimeCounter + 5, c.change));
    else
      c.change();
    RunSteps(20);
    window->Flush();
    window->RefreshPlots();

    const std::vector<analysis::RecordSegment> segments = window->Segments();
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].FirstStep, 0);
    EXPECT_EQ(segments[1].Settings, c.after);
    const auto& rows = window->Rows().Rows();
    for (const auto& [step, row] : rows) {
      ASSERT_TRUE(row.RelativeError.Ok());
      if (step == segments[1].FirstStep) {
        EXPECT_EQ(*row.RelativeError.Value, 0);
        EXPECT_EQ(*segments[1].E0.Value, *row.Values.Total.Value);
      }
      EXPECT_LT(std::fabs(*row.RelativeError.Value), 1e-3L) << "step " << step;
    }
    // Before the change the record is what a batch run of those steps writes.
    std::istringstream batch(
        CsvRows(BatchDiagnostics(segments[1].FirstStep - 1, {"-f", "PES", "-m", "taon"})));
    std::istringstream recorded(CsvRows(window->SeriesCsv()));
    std::string expected, line;
    while (std::getline(batch, expected)) {
      ASSERT_TRUE(std::getline(recorded, line));
      EXPECT_EQ(line, expected);
    }
    EXPECT_TRUE(In<QLabel>(window, "Conserved")->text().startsWith("Energy conserved: yes"));
    // Each plot marks the segment's first step with a line across it.
    for (const char* chart : {"EnergyChart", "ErrorChart", "MomentumChart", "DistanceChart"}) {
      auto* view = In<PlotView>(window, chart);
      QList<QPointF> mark;
      for (QAbstractSeries* series : view->chart()->series())
        if (series->name() == "new segment") mark = static_cast<QLineSeries*>(series)->points();
      ASSERT_EQ(mark.size(), 2) << chart;
      EXPECT_EQ(mark[0].x(), view->PlotX(segments[1].FirstStep));
      EXPECT_EQ(mark[1].x(), mark[0].x());
    }
    EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join('\n').toStdString();
    form.reset();
  }
}

}  // namespace
}  // namespace orbenza::testing
