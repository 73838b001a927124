// The law window: the curve and equilibria of the analysis library's pair law
// for the main window's settings, following the main window live.

#include <QCheckBox>
#include <QComboBox>
#include <QChart>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QScatterSeries>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <sstream>

#include "analysis/Equilibria.h"
#include "state/NumberText.h"
#include "support/PlotFixture.h"
#include "ui/PlotView.h"

namespace orbenza::testing {
namespace {

class LawWindowTest : public PlotFixture {
 protected:
  LawWindow* OpenWithValues() {
    LawWindow* law = OpenLaw();
    In<QRadioButton>(law, "PairFromValues")->setChecked(true);
    return law;
  }
  static QList<QPointF> SeriesPoints(QWidget* law, const char* chart, int index) {
    auto* view = In<PlotView>(law, chart);
    return static_cast<QXYSeries*>(view->chart()->series().at(index))->points();
  }
};

// PES in gravon mode at the default parameters: the stable distance near the
// bond length of the crystal and settle examples, and the unstable one beyond
// it where the pull gives way, each marked on the plot in its own series.
TEST_F(LawWindowTest, MarksThePesEquilibriaAtTheDefaults) {
  OpenSquare();
  Choose("PolyExpSum", "Gravoscope");
  LawWindow* law = OpenWithValues();
  ASSERT_NE(law, nullptr);
  const auto& found = law->Equilibria().Found;
  ASSERT_EQ(found.size(), 2u) << In<QLabel>(law, "EquilibriaText")->text().toStdString();
  EXPECT_EQ(found[0].Kind, analysis::EquilibriumKind::Stable);
  EXPECT_NEAR(static_cast<double>(found[0].R), 0.9965, 5e-4);
  EXPECT_EQ(found[1].Kind, analysis::EquilibriumKind::Unstable);
  EXPECT_GT(found[1].R, found[0].R);
  const QList<QPointF> stable = SeriesPoints(law, "InteractionChart", 1);
  const QList<QPointF> unstable = SeriesPoints(law, "InteractionChart", 2);
  EXPECT_EQ(stable, QList<QPointF>{QPointF(static_cast<double>(found[0].R), 0)});
  EXPECT_EQ(unstable, QList<QPointF>{QPointF(static_cast<double>(found[1].R), 0)});
  const QString text = In<QLabel>(law, "EquilibriaText")->text();
  EXPECT_TRUE(text.contains("0.99648") && text.contains("(stable)") && text.contains("(unstable)"))
      << text.toStdString();
}

// The slot boxes take the acting slot's parameters and the parity of the two
// numbers; the plotted points are the curve's values.
TEST_F(LawWindowTest, APairOfSlotsGivesTheActingSlotsParametersAndTheirParity) {
  OpenSquare(true);
  Choose("PolyExpSum", "Taoscope");
  LawWindow* law = OpenLaw();
  const struct {
    int i, j;
    analysis::Parity parity;
    Extended b;
  } cases[] = {{1, 2, analysis::Parity::Opposite, 1},
               {1, 3, analysis::Parity::Same, 1},
               {1, 4, analysis::Parity::Opposite, 1.5L},
               {4, 2, analysis::Parity::Same, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.j);
    In<QSpinBox>(law, "SlotI")->setValue(c.i);
    In<QSpinBox>(law, "SlotJ")->setValue(c.j);
    EXPECT_EQ(law->Setup().PairParity, c.parity);
    EXPECT_EQ(law->Setup().Acting.B, c.b);
    const QList<QPointF> points = SeriesPoints(law, "InteractionChart", 0);
    ASSERT_EQ(points.size(), static_cast<qsizetype>(law->Curve().size()));
    const LawCurveRow& row = law->Curve()[10];
    EXPECT_EQ(points[10], QPointF(static_cast<double>(row.R),
                                  static_cast<double>(*row.Interaction.Value)));
  }
  In<QSpinBox>(law, "SlotJ")->setValue(4);
  In<QSpinBox>(law, "SlotI")->setValue(4);
  EXPECT_TRUE(law->Curve().empty());
  EXPECT_TRUE(In<QLabel>(law, "Status")->text().contains("two different slots"));
}

// Formula, mode, group switches and the editing dialog all reach the window.
TEST_F(LawWindowTest, FollowsTheMainWindowsControlsAndTheEditingDialog) {
  OpenSquare();
  Choose("Exponential", "Gravoscope");
  LawWindow* law = OpenLaw();
  // At the row nearest r = 1, where every formula and group (2)' act.
  const auto interactionAt = [&](std::size_t k) { return *law->Curve()[k].Interaction.Value; };
  std::size_t kNearOne = 0;
  for (std::size_t k = 0; k < law->Curve().size(); ++k)
    if (std::fabs(law->Curve()[k].R - 1) < std::fabs(law->Curve()[kNearOne].R - 1)) kNearOne = k;
  ASSERT_NEAR(static_cast<double>(law->Curve()[kNearOne].R), 1, 0.01);
  const Extended underE = interactionAt(kNearOne);

  Child<QRadioButton>("PolyExpSum")->setChecked(true);
  EXPECT_EQ(law->Setup().Settings.Formula, FormulaKind::PES);
  const Extended underPes = interactionAt(kNearOne);
  EXPECT_NE(underPes, underE);

  Child<QCheckBox>("CheckBox2")->setChecked(true);
  EXPECT_TRUE(law->Setup().Settings.Omit2);
  EXPECT_NE(interactionAt(kNearOne), underPes);
  Child<QCheckBox>("CheckBox2")->setChecked(false);

  Child<QRadioButton>("Taoscope")->setChecked(true);
  EXPECT_TRUE(law->Setup().Settings.TaonMode);

  // The editing dialog changes slot 2's A on the live table.
  form->SetEditDialogRunner([this] {
    state.Table.A[2] = 3;
    return false;
  });
  const Extended before = interactionAt(kNearOne);
  form->New1Click();
  EXPECT_EQ(law->Setup().Acting.A, 3);
  EXPECT_EQ(interactionAt(kNearOne), 3 * before);
}

// Between two steps of a run the window takes the main window's changes and
// its own boxes, as at rest; the run goes on.
TEST_F(LawWindowTest, StaysCurrentAndUsableDuringARun) {
  OpenSquare();
  Choose("Exponential", "Taoscope");
  LawWindow* law = OpenLaw();
  auto* go = Child<QPushButton>("Go");
  FormulaKind seen = FormulaKind::E;
  std::size_t points = 0;
  form->SetAfterStepObserver([&] {
    if (state.TimeCounter == 2) {
      Child<QRadioButton>("PolyExpSum")->setChecked(true);
      In<QSpinBox>(law, "Points")->setValue(50);
    } else if (state.TimeCounter == 3) {
      seen = law->Setup().Settings.Formula;
      points = law->Curve().size();
      QTimer::singleShot(0, go, &QPushButton::click);
    }
  });
  go->click();
  form->SetAfterStepObserver({});
  EXPECT_EQ(seen, FormulaKind::PES);
  EXPECT_EQ(points, 50u);
  EXPECT_GE(state.TimeCounter, 3);
  EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join('\n').toStdString();
}

// With only "(1+6)'" on, the interaction is far below the range of double:
// the linear plot shows zeros, the symmetric logarithmic one the curve.
TEST_F(LawWindowTest, TheSymmetricLogScaleShowsTheTinyPesGroup) {
  OpenSquare();
  Choose("PolyExpSum", "Gravoscope");
  Child<QCheckBox>("CheckBox2")->setChecked(true);
  Child<QCheckBox>("CheckBox3")->setChecked(true);
  LawWindow* law = OpenWithValues();
  In<QLineEdit>(law, "RangeFrom")->setText("0.9");
  In<QLineEdit>(law, "RangeTo")->setText("1.1");
  In<QCheckBox>(law, "LogR")->setChecked(true);
  const Extended tiny = *law->Curve()[50].Interaction.Value;
  EXPECT_NE(tiny, 0);
  EXPECT_LT(std::fabs(tiny), 1e-300L);
  for (const QPointF& p : SeriesPoints(law, "InteractionChart", 0)) EXPECT_EQ(p.y(), 0);

  In<QCheckBox>(law, "SymLog")->setChecked(true);
  const QList<QPointF> mapped = SeriesPoints(law, "InteractionChart", 0);
  double low = mapped[0].y(), high = mapped[0].y();
  for (const QPointF& p : mapped) {
    low = std::min(low, p.y());
    high = std::max(high, p.y());
  }
  EXPECT_GT(high - low, 1) << "the curve spans decades on the plot";
}

TEST_F(LawWindowTest, TheReadoutGivesTheLawAtTheMouse) {
  OpenSquare();
  Choose("PolyExpon", "Gravoscope");
  LawWindow* law = OpenWithValues();
  // PE, gravon mode, opposite parity at r = 1: exactly 1, a push apart.
  EXPECT_TRUE(law->ReadoutAt(1).startsWith("r = 1   interaction = 1   potential = "))
      << law->ReadoutAt(1).toStdString();
  law->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(law));
  auto* view = In<PlotView>(law, "InteractionChart");
  const QPointF centre = view->chart()->plotArea().center();
  QTest::mouseMove(view->viewport(), view->mapFromScene(view->chart()->mapToScene(centre)));
  EXPECT_TRUE(In<QLabel>(law, "Readout")->text().startsWith("r = "));
}

TEST_F(LawWindowTest, ABadNumberOrRangeEmptiesTheCurveAndSaysWhy) {
  OpenSquare();
  LawWindow* law = OpenWithValues();
  const struct {
    const char* box;
    const char* text;
    const char* message;
  } cases[] = {{"LawB", "x1", "'x1' is not a valid floating point value"},
               {"RangeTo", "0.1", "below r to"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    auto* box = In<QLineEdit>(law, c.box);
    const QString old = box->text();
    box->setText(c.text);
    law->Redraw();
    EXPECT_TRUE(law->Curve().empty());
    EXPECT_TRUE(In<QLabel>(law, "Status")->text().contains(c.message))
        << In<QLabel>(law, "Status")->text().toStdString();
    box->setText(old);
    law->Redraw();
    EXPECT_FALSE(law->Curve().empty());
  }
  EXPECT_TRUE(prompts.Errors.isEmpty());
}

}  // namespace
}  // namespace orbenza::testing

namespace orbenza::testing {
namespace {

// The window's curve, its table and its equilibria against the batch program
// for the same law, in several forms: typed values, slots, log spacing, groups.
TEST_F(LawWindowTest, TheCurveIsWhatOrbenzaCliLawWrites) {
  const struct {
    const char* formula;
    const char* mode;
    bool slotPair;
    bool logR;
    bool omit2;
    QStringList options;
  } cases[] = {
      {"PolyExpSum", "Gravoscope", false, false, false,
       {"-f", "PES", "-m", "gravon", "--parity", "opposite"}},
      {"PolyExpSum", "Taoscope", true, true, true,
       {"-f", "PES", "-m", "taon", "--parity", "opposite", "--B", "1.5", "--omit", "2",
        "--spacing", "log"}},
      {"Exponential", "Taoscope", false, true, false,
       {"-f", "E", "-m", "taon", "--parity", "same", "--A", "2.5", "--spacing", "log"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options.join(' ').toStdString());
    OpenSquare(true);
    Choose(c.formula, c.mode);
    Child<QCheckBox>("CheckBox2")->setChecked(c.omit2);
    LawWindow* law = OpenLaw();
    if (c.slotPair) {
      In<QSpinBox>(law, "SlotI")->setValue(1);
      In<QSpinBox>(law, "SlotJ")->setValue(4);  // B 1.5
    } else {
      In<QRadioButton>(law, "PairFromValues")->setChecked(true);
      if (c.options.contains("same")) In<QComboBox>(law, "Parity")->setCurrentIndex(1);
      In<QLineEdit>(law, "LawA")->setText(c.options.contains("2.5") ? "2.5" : "1");
    }
    In<QCheckBox>(law, "LogR")->setChecked(c.logR);
    law->Redraw();
    const QStringList range = {"--from", "0.6", "--to", "2.5", "--points", "400"};
    const std::string table = RunCli(QStringList{"law"} + c.options + range);
    EXPECT_EQ(law->CurveCsv(), table);
    // What the plot drew row by row is what the table says.
    std::istringstream lines(table);
    std::string origin, line;
    std::getline(lines, origin);  // "# orbenza VERSION: formula=..."
    std::getline(lines, line);
    for (const LawCurveRow& row : law->Curve()) {
      ASSERT_TRUE(std::getline(lines, line));
      EXPECT_EQ(line, FormatExact(row.R, '.') + ',' + FormatExact(*row.Interaction.Value, '.') +
                          ',' + FormatExact(*row.Potential.Value, '.'));
    }
    std::string zeros = origin + "\nr,kind\n";
    for (const analysis::Equilibrium& e : law->Equilibria().Found)
      zeros += FormatExact(e.R, '.') + ',' + analysis::KindName(e.Kind) + '\n';
    EXPECT_EQ(zeros, RunCli(QStringList{"law", "--zeros"} + c.options + range));
    form.reset();
  }
}

}  // namespace
}  // namespace orbenza::testing
