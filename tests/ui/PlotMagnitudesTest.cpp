// The plots read true at every magnitude: exported as SVG, their tick labels
// are text elements that carry the values' exponent once, zero reads "0", and
// no label is cut, at the windows' default size and at half of it.

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "support/PlotFixture.h"
#include "support/SvgTexts.h"
#include "ui/PlotExport.h"
#include "ui/PlotView.h"
#include "views/AxisTicks.h"

namespace orbenza::testing {
namespace {

QString ReadText(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return QString::fromUtf8(file.readAll());
}

// The tick labels among the texts: those that read as plain numbers.
std::vector<double> NumberLabels(const QStringList& texts) {
  std::vector<double> numbers;
  for (const QString& text : texts) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (ok && !text.contains('e', Qt::CaseInsensitive)) numbers.push_back(value);
  }
  return numbers;
}

// The exponent shown after "×1e" in a text that holds `title`; nullopt when none.
std::optional<int> SharedExponent(const QStringList& texts, const QString& title) {
  for (const QString& text : texts) {
    if (!text.startsWith(title)) continue;
    const qsizetype at = text.indexOf(QString::fromUtf8("\u00d71e"));
    if (at < 0) return std::nullopt;
    return text.mid(at + 3).toInt();
  }
  ADD_FAILURE() << "no text " << title.toStdString() << " in " << texts.join('|').toStdString();
  return std::nullopt;
}

void ExpectNothingCut(const QStringList& texts) {
  for (const QString& text : texts)
    EXPECT_FALSE(text.contains(QString::fromUtf8("\u2026")) || text.contains("..."))
        << text.toStdString() << " in " << texts.join('|').toStdString();
}

struct MagnitudeCase {
  Extended magnitude;
  const char* text;
  std::optional<int> exponent;  // the labels' shared exponent
};
const MagnitudeCase kMagnitudes[] = {{1e-300L, "1e-300", -300},
                                     {1e-13L, "1e-13", -13},
                                     {1, "1", std::nullopt},
                                     {1e300L, "1e300", 300}};

// One plot of values from -0.5 m to 2.5 m against x from 0 to 3 m.
TEST(PlotMagnitudes, AnExportedPlotLabelsItsTicksWithTheValuesExponentAndZeroAsZero) {
  TempFolder folder;
  for (const MagnitudeCase& c : kMagnitudes) {
    SCOPED_TRACE(static_cast<double>(c.magnitude));
    QWidget charts;
    auto* view = new PlotView("plot", "x", &charts);
    (new QVBoxLayout(&charts))->addWidget(view);
    QLineSeries* line = view->AddLine("values", Qt::blue);
    const Extended m = c.magnitude;
    view->SetX(0, 3 * m, false);
    view->SetLinearY(-0.5L * m, 2.5L * m, "value");
    for (int k = 0; k <= 30; ++k)
      line->append(view->PlotX(k * m / 10), view->PlotY((k - 5) * m / 10));
    charts.resize(450, 320);
    charts.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&charts));
    const QString path = QString::fromStdString(folder.File("plot.svg"));
    ExportSvg(path, charts, "caption of the plot");
    const QStringList texts = SvgTexts(ReadText(path));
    EXPECT_EQ(SharedExponent(texts, "value"), c.exponent);
    EXPECT_EQ(SharedExponent(texts, "x"), c.exponent);
    const std::vector<double> labels = NumberLabels(texts);
    ASSERT_GE(labels.size(), 6u) << texts.join('|').toStdString();
    // The labels, times the shared exponent, reach over the values; and they
    // are mantissas, not values with exponents of their own.
    EXPECT_LE(*std::min_element(labels.begin(), labels.end()), -0.5);
    EXPECT_GE(*std::max_element(labels.begin(), labels.end()), 3);
    EXPECT_LT(*std::max_element(labels.begin(), labels.end()), 10);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "0"), 2) << "zero on each axis";
    EXPECT_TRUE(texts.contains("caption of the plot"));
    ExpectNothingCut(texts);
  }
}

class PlotWindowMagnitudesTest : public PlotFixture {
 protected:
  QStringList ExportedSvg(QWidget* window) {
    const QString path = QString::fromStdString(File("window.svg"));
    prompts.ExportAnswers = {path};
    In<QPushButton>(window, "ExportSvg")->click();
    EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join('\n').toStdString();
    return SvgTexts(ReadText(path));
  }
};

// The law of E with the typed A at each magnitude: the interaction scales with A.
TEST_F(PlotWindowMagnitudesTest, TheLawWindowsSvgCarriesTheExponentOfTheLaw) {
  OpenSquare();
  Choose("Exponential", "Gravoscope");
  LawWindow* law = OpenLaw();
  law->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(law));
  In<QRadioButton>(law, "PairFromValues")->setChecked(true);
  for (const MagnitudeCase& c : kMagnitudes) {
    SCOPED_TRACE(static_cast<double>(c.magnitude));
    In<QLineEdit>(law, "LawA")->setText(c.text);
    law->Redraw();
    ASSERT_FALSE(law->Curve().empty());
    Extended largest = 0;
    for (const LawCurveRow& row : law->Curve())
      largest = std::max(largest, std::fabs(*row.Interaction.Value));
    const QStringList texts = ExportedSvg(law);
    // The shared exponent is that of the largest tick: the largest value's
    // decade, or the next when the ticks reach past it.
    const std::optional<int> shown = SharedExponent(texts, "interaction");
    if (c.exponent) {
      ASSERT_TRUE(shown.has_value());
      EXPECT_GE(*shown, DecadeOf(largest));
      EXPECT_LE(*shown, DecadeOf(largest) + 1);
    } else {
      EXPECT_FALSE(shown.has_value());
    }
    EXPECT_TRUE(texts.contains("0")) << texts.join('|').toStdString();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString& t) {
      return t.startsWith("Interaction law: E, Gravoscope");
    })) << "the caption names the settings";
    ExpectNothingCut(texts);
  }
}

}  // namespace
}  // namespace orbenza::testing

namespace orbenza::testing {
namespace {

// Saves a grab of `window` into the folder ORBENZA_SCREENSHOTS names, if set
// (docs/ holds the pictures made so).
void SaveScreenshot(QWidget* window, const char* name) {
  const QString folder = qEnvironmentVariable("ORBENZA_SCREENSHOTS");
  if (folder.isEmpty()) return;
  QTest::qWait(100);  // the layouts settle as the event loop runs
  EXPECT_TRUE(window->grab().save(folder + '/' + name + ".png"));
}

// Both windows with values near 1e-13, at their default size and at half of
// it: the labels are whole, and every plot of tiny values shows its exponent.
TEST_F(PlotWindowMagnitudesTest, ValuesNear1e13AreReadableAtTheDefaultSizeAndAtHalfOfIt) {
  const std::string config = CreateWith("tiny.orbz", [](SimulationState& s) {
    const Extended corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int slot = 1; slot <= 4; ++slot) {
      PutParticle(s, slot, corners[slot - 1][0], corners[slot - 1][1], 0, 0, 3e-7L * slot, 0);
      s.Table.A[slot] = 1e-13L;
    }
  });
  Choose("Exponential", "Gravoscope");
  LawWindow* law = OpenLaw();
  DiagnosticsWindow* diagnostics = OpenDiagnostics();
  RunSteps(300);
  diagnostics->Flush();
  const struct {
    QWidget* window;
    const char* name;
    const char* titles[2];
  } windows[] = {{law, "law-window-1e-13", {"interaction", "potential"}},
                 {diagnostics, "diagnostics-window-1e-13", {"step", "step"}}};
  for (const auto& w : windows) {
    SCOPED_TRACE(w.name);
    const QSize full = w.window->size();
    for (const bool half : {false, true}) {
      SCOPED_TRACE(half ? "half size" : "default size");
      w.window->resize(half ? full / 2 : full);
      w.window->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window));
      if (w.window == law)
        law->Redraw();
      else
        diagnostics->RefreshPlots();
      QCoreApplication::sendPostedEvents();
      if (half) {
        EXPECT_LE(w.window->width(), full.width() / 2 + 1);
        EXPECT_LE(w.window->height(), full.height() / 2 + 1);
      }
      const QStringList texts = ExportedSvg(w.window);
      ExpectNothingCut(texts);
      EXPECT_TRUE(texts.contains("0")) << texts.join('|').toStdString();
      // Each plot shows its exponent, whole, beside its axis title or alone.
      const qsizetype exponents = std::count_if(texts.begin(), texts.end(), [](const QString& t) {
        static const QRegularExpression shown(QString::fromUtf8("\u00d71e-?\\d+$"));
        return t.contains(shown);
      });
      EXPECT_GE(exponents, w.window == law ? 2 : 3) << texts.join('|').toStdString();
      SaveScreenshot(w.window, half ? (std::string(w.name) + "-half").c_str() : w.name);
    }
    w.window->resize(full);
  }
}

}  // namespace
}  // namespace orbenza::testing
