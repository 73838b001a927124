// F1's help: the program page as it was, a page on the laws whose
// equilibrium distance is the analysis library's, and one on the schemes.
#include <gmock/gmock.h>

#include <QTabWidget>
#include <QTextBrowser>
#include <string>
#include <tuple>

#include "analysis/Equilibria.h"
#include "state/NumberText.h"
#include "ui/HelpWindow.h"

namespace orbenza {
namespace {

using ::testing::HasSubstr;

// Builds the window without showing it and finds the pages' text browsers by object name, so
// renaming one in the window fails here. The PES distance is recomputed through the analysis
// library, while the error table is held to fixed figures.
TEST(LawsHelp, TheHelpWindowHasTheProgramPageAndALawsPage) {
  HelpWindow help;
  auto* pages = help.findChild<QTabWidget*>("HelpPages");
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(pages->count(), 3);
  EXPECT_EQ(pages->tabText(0), "Program");
  EXPECT_EQ(pages->tabText(1), "Laws");
  EXPECT_EQ(pages->tabText(2), "Integrators");
  auto* schemes = help.findChild<QTextBrowser*>("SchemesHelpText");
  ASSERT_NE(schemes, nullptr);
  for (const char* fact : {"Euler", "Leapfrog", "Yoshida4", "first order", "after the last kick"})
    EXPECT_THAT(schemes->toPlainText().toStdString(), HasSubstr(fact));
  auto* program = help.findChild<QTextBrowser*>("HelpText");
  ASSERT_NE(program, nullptr);
  EXPECT_THAT(program->toPlainText().toStdString(), HasSubstr("Menus and shortcuts"));

  auto* laws = help.findChild<QTextBrowser*>("LawsHelpText");
  ASSERT_NE(laws, nullptr);
  // Matching runs on the rendered text, without markup, as UTF-8, which is why the escaped minus
  // and phi can be compared directly.
  const std::string text = laws->toPlainText().toStdString();
  for (const char* fact : {"E:", "PE:", "PES:", "Gravoscope", "Taoscope", "(1+6)'", "(2)'",
                           "(3-:-5)'", "\u03c6", "U(r) = \u2212k\u00b7A\u00b7\u03c6(r)", "Cool"})
    EXPECT_THAT(text, HasSubstr(fact));

  analysis::PairLaw law(analysis::LawSetup{{FormulaKind::PES}, analysis::Parity::Opposite, {}});
  const auto search =
      analysis::FindEquilibria(law, analysis::DistanceGrid(0.9L, 1.1L, 21, analysis::Spacing::Linear));
  // Stops here on an empty result, since front() below needs at least one element.
  ASSERT_FALSE(search.Found.empty());
  const std::string bond = FormatNumber(search.Found.front().R, '.');
  // rfind from position 0 can only match at the start, so this is a prefix test: "0.99648" passes,
  // "0.9965" does not.
  EXPECT_EQ(bond.rfind("0.9964", 0), 0u) << bond;
  // The colon closes the number, so a page quoting more digits than FormatNumber gives would not
  // match.
  EXPECT_THAT(text, HasSubstr("stable equilibrium at r = " + bond + ":"));

  // The step's scheme, its error against Dt as the analysis library measures
  // it, and the units.
  for (const char* fact : {"semi-implicit Euler method, of first order",
                           "a factor per step", "in proportion to Dt",
                           "in the model's own units", "every mass is 1"})
    EXPECT_THAT(text, HasSubstr(fact));
  // Plain text puts each table cell on its own line, hence the newlines. Dt times steps is 10 in
  // each row (0.02 * 500, 0.005 * 2000), so the errors cover equal time and halve with Dt.
  for (const auto& [dt, steps, error] : {std::tuple{"0.02", 500, "4.0e-03"},
                                         std::tuple{"0.01", 1000, "2.0e-03"},
                                         std::tuple{"0.005", 2000, "1.0e-03"}})
    EXPECT_THAT(text, HasSubstr(std::string(dt) + "\n" + std::to_string(steps) + "\n" + error))
        << text.substr(text.find("largest relative error"), 200);
}

}  // namespace
}  // namespace orbenza
