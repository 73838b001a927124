// The formats every door shares under a comma-decimal process locale: the slot
// table reads as it reads under the C locale, and every text written (the
// table, the diagnostics rows and lines, the law table, the run summary) has
// the bytes it has under the C locale, with '.'.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analysis/Diagnostics.h"
#include "analysis/PairLaw.h"
#include "exchange/CsvTable.h"
#include "exchange/DiagnosticsText.h"
#include "exchange/LawText.h"
#include "exchange/RunSummary.h"
#include "exchange/TextFiles.h"
#include "support/CommaLocale.h"

namespace orbenza::exchange {
namespace {

// What the shared formats read from the example table and write of it.
std::vector<std::string> ReadAndWritten() {
  SimulationState state{};
  state.SlotCount = kSlotCount;
  state.Dt = 0.001L;
  state.AnnDistance = 0.01L;
  const std::string name = std::string(ORBENZA_EXAMPLES_DIR) + "/cluster.csv";
  ParseTable(ReadTextFile(name), name, state);

  StepSettings settings;
  settings.Formula.Formula = FormulaKind::PES;
  settings.Formula.TaonMode = true;
  std::string rows;
  AppendDiagnosticsRow(rows, 7, 7 * state.Dt, analysis::Diagnose(state, settings.Formula),
                       analysis::Outcome<Extended>::Of(-1.5e-9L));

  analysis::LawSetup setup;
  setup.Settings = settings.Formula;
  analysis::PairLaw law(setup);
  std::optional<std::string> fault;
  const std::string lawTable = LawTable(law, {0.5L, 1, 1.25L, 3}, fault);

  RunSummary summary(state, settings.Formula);
  summary.AfterStep(state);
  const SummaryRow row = summary.Finish(state, "", 0, 0.125);
  return {FormatTable(state), rows, ConfigurationDiagnostics(state, settings), lawTable,
          SummaryJson(row), ConfigurationSha256(state)};
}

TEST(CommaLocale, TheSharedFormatsReadAndWriteWithAPoint) {
  const std::vector<std::string> expected = ReadAndWritten();
  ASSERT_NE(expected[0].find("1,1,1,1,5,10,15,-0.180098,0.253897"), std::string::npos)
      << expected[0];
  ASSERT_NE(expected[4].find("\"seconds\": 0.125000"), std::string::npos) << expected[4];
  const testing::CommaLocale comma;
  if (!comma.Available()) GTEST_SKIP() << testing::kNoCommaLocale;
  std::vector<std::string> actual;
  try {
    actual = ReadAndWritten();
  } catch (const std::exception& e) {
    FAIL() << "under a comma locale: " << e.what();
  }
  EXPECT_EQ(actual, expected);
}

}  // namespace
}  // namespace orbenza::exchange
