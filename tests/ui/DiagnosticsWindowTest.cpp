// The diagnostics window: every step of a run in its record, kept across Stop
// and Go and started again by a new configuration, in bounded memory.

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

#include "support/PlotFixture.h"

namespace orbenza::testing {
namespace {

class DiagnosticsWindowTest : public PlotFixture {};

TEST_F(DiagnosticsWindowTest, RecordsEveryStepAndKeepsThemAcrossStopAndGo) {
  OpenSquare();
  Choose("PolyExpSum", "Taoscope");
  DiagnosticsWindow* window = OpenDiagnostics();
  ASSERT_NE(window, nullptr);
  RunSteps(10);
  const std::int64_t firstStop = state.TimeCounter;
  EXPECT_EQ(RecordedSteps(*window), Steps(0, firstStop));
  RunSteps(10);
  EXPECT_EQ(RecordedSteps(*window), Steps(0, state.TimeCounter));

  const auto& rows = window->Rows().Rows();
  EXPECT_EQ(*rows.front().second.RelativeError.Value, 0);
  EXPECT_NE(*rows.back().second.Values.Kinetic.Value, 0) << "the square has started to move";
  window->RefreshPlots();
  const std::vector<PlotPoint> totals = window->SeriesPoints(DiagnosticsWindow::Total);
  ASSERT_EQ(totals.size(), rows.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    EXPECT_EQ(totals[k].Step, static_cast<double>(rows[k].first));
    EXPECT_EQ(totals[k].Value, static_cast<double>(*rows[k].second.Values.Total.Value));
  }
  EXPECT_TRUE(In<QLabel>(window, "Latest")->text().contains(
      QString("Step: %1").arg(state.TimeCounter)));
  EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join('\n').toStdString();
}

// The last steps of a run wait for their diagnosis after it stops; the window
// shows them without any command, once they are done.
TEST_F(DiagnosticsWindowTest, TheLastStepsOfARunAreShownAfterItStops) {
  OpenSquare();
  Choose("PolyExpSum", "Taoscope");
  DiagnosticsWindow* window = OpenDiagnostics();
  ASSERT_NE(window, nullptr);
  RunSteps(3);
  const QString last = QString("Step: %1\n").arg(state.TimeCounter);
  QLabel* latest = In<QLabel>(window, "Latest");
  QElapsedTimer waited;
  waited.start();
  while (!latest->text().startsWith(last) && waited.elapsed() < 10000) QTest::qWait(20);
  EXPECT_TRUE(latest->text().startsWith(last)) << latest->text().toStdString();
}

TEST_F(DiagnosticsWindowTest, OpenNewAndTheFigureCommandsStartTheRecordAgain) {
  const struct {
    const char* name;
    std::function<void()> command;
  } commands[] = {
      {"Open",
       [this] {
         prompts.OpenAnswers = {QString::fromStdString(File("square.orbz"))};
         form->Open1Click();
       }},
      {"New",
       [this] {
         form->SetEditDialogRunner([] { return true; });
         form->New1Click();
       }},
      {"Taons", [this] { Action("Davez1")->trigger(); }},
      {"Spiral", [this] { Action("Spiral1")->trigger(); }},
  };
  for (const auto& c : commands) {
    SCOPED_TRACE(c.name);
    OpenSquare();
    Choose("PolyExpSum", "Taoscope");
    DiagnosticsWindow* window = OpenDiagnostics();
    RunSteps(5);
    ASSERT_GT(RecordedSteps(*window).size(), 5u);
    c.command();
    EXPECT_EQ(RecordedSteps(*window), Steps(state.TimeCounter, state.TimeCounter));
    EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join('\n').toStdString();
    form.reset();
  }
}

TEST_F(DiagnosticsWindowTest, SaysWhetherTheLawConservesEnergyForTheseSettings) {
  const struct {
    bool differing;
    bool cool;
    const char* text;
  } cases[] = {{false, false, "Energy conserved: yes"},
               {true, false, "Energy conserved: no ("},
               {false, true, "Energy conserved: no ("}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    OpenSquare(c.differing);
    Choose("PolyExpSum", "Taoscope");
    Child<QCheckBox>("Cool")->setChecked(c.cool);
    DiagnosticsWindow* window = OpenDiagnostics();
    const QString text = In<QLabel>(window, "Conserved")->text();
    EXPECT_TRUE(text.startsWith(c.text)) << text.toStdString();
    // After the line of the settings: "# energy conserved: ...".
    const std::string csv = window->SeriesCsv();
    EXPECT_TRUE(csv.rfind("# orbenza " ORBENZA_VERSION ": formula=PES mode=taon omit=none cool=" +
                              std::string(c.cool ? "on" : "off") + " integrator=euler dt=",
                          0) == 0)
        << csv.substr(0, 80);
    const std::string second = csv.substr(csv.find('\n') + 1);
    EXPECT_TRUE(second.rfind("# e" + text.mid(1).toStdString() + "\n", 0) == 0)
        << second.substr(0, 80);
    form.reset();
  }
}

// Far more steps than the export keeps: the rows thin to a doubled stride, the
// plots stay within two points per pixel column, and the latest step is shown.
TEST_F(DiagnosticsWindowTest, ALongRecordStaysBounded) {
  OpenSquare();
  DiagnosticsWindow* window = OpenDiagnostics();
  constexpr int kSteps = 45'000;
  for (int step = 1; step <= kSteps; ++step) {
    state.TimeCounter = step;
    window->RecordStep();
  }
  window->Flush();
  window->RefreshPlots();
  const auto& rows = window->Rows();
  EXPECT_EQ(rows.Stride(), 4);
  EXPECT_LE(rows.Rows().size(), DiagnosticsWindow::kRowCapacity);
  EXPECT_EQ(rows.Rows().front().first, 0);
  EXPECT_EQ(rows.Rows().back().first % 4, 0);
  EXPECT_EQ(rows.Latest()->first, kSteps);
  for (const auto series : {DiagnosticsWindow::Kinetic, DiagnosticsWindow::MinDistance}) {
    const std::vector<PlotPoint> points = window->SeriesPoints(series);
    EXPECT_LE(points.size(), 2u * 2000u);
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.front().Step, 0);
  }
}

// A run in the window against a batch run of as many steps on the same file,
// with the same settings: the same CSV to the last bit, with shared and with
// differing parameters.
TEST_F(DiagnosticsWindowTest, TheRecordIsWhatABatchRunWritesWithDiagnostics) {
  const struct {
    bool differing;
    const char* formula;
    const char* mode;
    QStringList options;
  } cases[] = {{false, "PolyExpSum", "Taoscope", {"-f", "PES", "-m", "taon"}},
               {true, "Exponential", "Gravoscope", {"-f", "E", "-m", "gravon"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options.join(' ').toStdString());
    OpenSquare(c.differing);
    Choose(c.formula, c.mode);
    DiagnosticsWindow* window = OpenDiagnostics();
    RunSteps(40);
    window->Flush();
    const QString out = QString::fromStdString(File("batch.csv"));
    RunCli(QStringList{"run", QString::fromStdString(File("square.orbz")), "-n",
                       QString::number(state.TimeCounter), "--diagnostics", out} +
           c.options);
    EXPECT_EQ(window->SeriesCsv(), ReadBytes(out.toStdString()));
    form.reset();
  }
}

// Slots 1 and 2 meet and annihilate after about 45 steps, slot 3 stays: the
// record books the energy they carried away as the batch run does.
TEST_F(DiagnosticsWindowTest, AnAnnihilationIsBookedAsInABatchRun) {
  const std::string config = CreateWith("meeting.orbz", [](SimulationState& s) {
    PutParticle(s, 1, 0, 0, 0, 1, 0, 0);
    PutParticle(s, 2, 0.1L, 0, 0, -1, 0, 0);
    PutParticle(s, 3, 0, 3, 0, 0, 0.5L, 0);
    s.AnnEnabled = 1;
  });
  Choose("Exponential", "Gravoscope");
  DiagnosticsWindow* window = OpenDiagnostics();
  RunSteps(80);
  window->Flush();
  ASSERT_EQ(window->Rows().Latest()->second.Values.Present, 1) << "the pair has gone";
  const QString out = QString::fromStdString(File("batch.csv"));
  RunCli({"run", QString::fromStdString(config), "-n", QString::number(state.TimeCounter),
          "--diagnostics", out});
  EXPECT_EQ(window->SeriesCsv(), ReadBytes(out.toStdString()));
}

}  // namespace
}  // namespace orbenza::testing
