// The window in a process whose locale writes decimals with ',' (a German
// desktop): its boxes and the listing read and show numbers with the user's
// ',', while what it exports in the shared formats keeps the '.' and the bytes
// of the batch program.
#include <QAction>
#include <QLineEdit>
#include <QLocale>

#include "support/CommaLocale.h"
#include "support/PlotFixture.h"
#include "ui/DiagnosticsWindow.h"

namespace orbenza::testing {
namespace {

class CommaLocaleWindow : public PlotFixture {};

TEST_F(CommaLocaleWindow, BoxesUseTheCommaAndExportsThePoint) {
  const CommaLocale comma;
  if (!comma.Available()) GTEST_SKIP() << kNoCommaLocale;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  OpenSquare();
  auto* dt = Child<QLineEdit>("EditDT");
  EXPECT_EQ(dt->text(), "0,001");
  dt->setText("0,0025");
  LeaveControl(dt);
  EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join('|').toStdString();
  EXPECT_EQ(state.Dt, 0.0025L);

  // The record exported as the batch program writes it, in its C locale.
  Choose("PolyExpSum", "Taoscope");
  const std::string square = File("square.orbz");
  DiagnosticsWindow* window = OpenDiagnostics();
  RunSteps(12);
  window->Flush();
  const std::string batch = File("batch.csv");
  RunCli(QStringList{"run", QString::fromStdString(square), "-n",
                     QString::number(state.TimeCounter), "--dt", "0.0025",
                     "--diagnostics", QString::fromStdString(batch), "-f", "PES", "-m", "taon"});
  EXPECT_EQ(window->SeriesCsv(), ReadBytes(batch));
  EXPECT_NE(window->SeriesCsv().find("\n1,0.0025,"), std::string::npos) << window->SeriesCsv();
  EXPECT_EQ(dt->text(), "0,0025");
}

}  // namespace
}  // namespace orbenza::testing
