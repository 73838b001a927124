// The plot windows' further options, each off by default: the relative error
// on a logarithmic scale, time on the x axis, and pictures of a chosen size,
// as PNG or SVG, with the caption of their settings.

#include <QCategoryAxis>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QSvgRenderer>
#include <cmath>

#include "support/PlotFixture.h"
#include "support/SvgTexts.h"
#include "ui/PlotView.h"

namespace orbenza::testing {
namespace {

class PlotOptionsTest : public PlotFixture {
 protected:
  DiagnosticsWindow* RunInWindow(int steps) {
    OpenSquare();
    Choose("PolyExpSum", "Taoscope");
    DiagnosticsWindow* window = OpenDiagnostics();
    RunSteps(steps);
    window->Flush();
    window->RefreshPlots();
    return window;
  }
  static QList<QPointF> LinePoints(QWidget* window, const char* chart) {
    auto* view = In<PlotView>(window, chart);
    return static_cast<QLineSeries*>(view->chart()->series().at(0))->points();
  }
};

TEST_F(PlotOptionsTest, TheLogarithmicErrorPlotsTheDecadesOfEachStepsError) {
  DiagnosticsWindow* window = RunInWindow(40);
  auto* log = In<QCheckBox>(window, "LogError");
  EXPECT_FALSE(log->isChecked()) << "off by default";
  const QList<QPointF> linear = LinePoints(window, "ErrorChart");
  log->setChecked(true);
  const QList<QPointF> logarithmic = LinePoints(window, "ErrorChart");
  // A short run: each step its own point; the step of E0 (error 0) has no place.
  const auto& rows = window->Rows().Rows();
  QList<QPointF> expected;
  for (const auto& [step, row] : rows) {
    const Extended error = *row.RelativeError.Value;
    if (error != 0)
      expected.append(
          {static_cast<double>(step), static_cast<double>(std::log10(std::fabs(error)))});
  }
  ASSERT_GT(expected.size(), 30);
  EXPECT_EQ(logarithmic, expected);
  auto* view = In<PlotView>(window, "ErrorChart");
  auto* axis = qobject_cast<QCategoryAxis*>(view->chart()->axes(Qt::Vertical).front());
  ASSERT_NE(axis, nullptr);
  for (const QString& label : axis->categoriesLabels())
    EXPECT_TRUE(label.startsWith("1e-") || label == "0.001" || label == "0.01" || label == "0.1" ||
                label == "1")
        << label.toStdString();
  EXPECT_TRUE(window->Caption().contains("relative error: log |relative error|"));
  log->setChecked(false);
  EXPECT_EQ(LinePoints(window, "ErrorChart"), linear);
}

// A square whose momentum is 4e-20 and stays near it: its axis stays at or
// above 0 and reaches just past the values (once a -2...2 axis with values up
// to 1.6).
TEST_F(PlotOptionsTest, TheMomentumAxisFitsItsValuesAndNeverGoesBelowZero) {
  CreateWith("drift.orbz", [](SimulationState& s) {
    const Extended corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int slot = 1; slot <= 4; ++slot)
      PutParticle(s, slot, corners[slot - 1][0], corners[slot - 1][1], 0, 0,
                  slot == 1 ? 4e-20L : 0);
  });
  Choose("PolyExpSum", "Taoscope");
  DiagnosticsWindow* window = OpenDiagnostics();
  RunSteps(40);
  window->Flush();
  window->RefreshPlots();
  double largest = 0;
  for (const PlotPoint& p : window->SeriesPoints(DiagnosticsWindow::Momentum))
    largest = std::max(largest, p.Value);
  ASSERT_GT(largest, 0);
  ASSERT_LT(largest, 1e-10) << "rounding noise";
  auto* view = In<PlotView>(window, "MomentumChart");
  auto* y = qobject_cast<QValueAxis*>(view->chart()->axes(Qt::Vertical).front());
  ASSERT_NE(y, nullptr);
  EXPECT_GE(y->min(), 0);
  // In plot units: the values' decade, shown once as the shared exponent.
  EXPECT_GE(y->max(), view->PlotY(largest));
  EXPECT_LE(y->max(), 10 * view->PlotY(largest));
  for (const QPointF& p : LinePoints(window, "MomentumChart")) {
    EXPECT_GE(p.y(), y->min());
    EXPECT_LE(p.y(), y->max());
  }
  EXPECT_FALSE(view->YExponentText().isEmpty());
}

TEST_F(PlotOptionsTest, TheXAxisShowsTheStepOrTheTimeOfTheExport) {
  DiagnosticsWindow* window = RunInWindow(20);
  auto* axis = In<QComboBox>(window, "XAxis");
  EXPECT_EQ(axis->currentText(), "step") << "the step by default";
  const QList<QPointF> bySteps = LinePoints(window, "EnergyChart");
  axis->setCurrentIndex(1);
  auto* view = In<PlotView>(window, "EnergyChart");
  const QList<QPointF> byTime = LinePoints(window, "EnergyChart");
  ASSERT_EQ(byTime.size(), bySteps.size());
  for (qsizetype k = 0; k < byTime.size(); ++k) {
    // The time column of the export: step x Dt.
    EXPECT_EQ(byTime[k].x(), view->PlotX(static_cast<Extended>(bySteps[k].x()) * state.Dt));
    EXPECT_EQ(byTime[k].y(), bySteps[k].y());
  }
  const auto* x = qobject_cast<QValueAxis*>(view->chart()->axes(Qt::Horizontal).front());
  ASSERT_NE(x, nullptr);
  EXPECT_TRUE(x->titleText().startsWith("time"));
  EXPECT_GE(view->PlotX(state.TimeCounter * state.Dt), x->min());
  EXPECT_LE(view->PlotX(state.TimeCounter * state.Dt), x->max());
  EXPECT_TRUE(window->Caption().contains("x axis: time"));
}

// The picture size boxes read "as shown" until given a size; a PNG then has
// that size for its plots and the caption's lines below, an SVG the same.
TEST_F(PlotOptionsTest, PicturesTakeTheChosenSizeWithTheirCaptionBelow) {
  OpenSquare();
  LawWindow* law = OpenLaw();
  DiagnosticsWindow* diagnostics = OpenDiagnostics();
  for (QWidget* window : {static_cast<QWidget*>(law), static_cast<QWidget*>(diagnostics)}) {
    SCOPED_TRACE(window->objectName().toStdString());
    auto* width = In<QSpinBox>(window, "ExportWidth");
    auto* height = In<QSpinBox>(window, "ExportHeight");
    EXPECT_EQ(width->value(), 0);
    EXPECT_EQ(width->text(), "as shown");
    width->setValue(1200);
    height->setValue(900);
    const QString png = QString::fromStdString(File("chosen.png"));
    prompts.ExportAnswers = {png};
    In<QPushButton>(window, "ExportPng")->click();
    QImage image;
    ASSERT_TRUE(image.load(png, "PNG"));
    EXPECT_EQ(image.width(), 1200);
    EXPECT_GT(image.height(), 900);
    EXPECT_LT(image.height(), 900 + 120) << "a few lines of caption";
    const QString caption = image.text("Description");
    EXPECT_FALSE(caption.isEmpty());

    const QString svg = QString::fromStdString(File("chosen.svg"));
    prompts.ExportAnswers = {svg};
    In<QPushButton>(window, "ExportSvg")->click();
    EXPECT_EQ(prompts.ExportFilters.last(), "SVG images (*.svg)");
    QSvgRenderer drawing(svg);
    ASSERT_TRUE(drawing.isValid());
    EXPECT_EQ(drawing.viewBox().size(), image.size());
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The caption's words are in the drawing's text, wrapped into lines.
    const QString words = SvgTexts(text).join(' ');
    EXPECT_TRUE(words.contains(caption.section(' ', 0, 3))) << words.toStdString();
    EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join('\n').toStdString();
  }
}

}  // namespace
}  // namespace orbenza::testing
