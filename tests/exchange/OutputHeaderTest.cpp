// The first line of the CSV files: the keys that apply, in order, with values
// that hold blanks quoted; the same keys as JSON members; the slot table's
// settings taken from the run settings beside its file.
#include <gtest/gtest.h>

#include <string>

#include "exchange/OutputHeader.h"
#include "exchange/Sha256.h"
#include "exchange/RunSettingsFile.h"

namespace orbenza::testing {
namespace {

// Checks the text that records how an output came about: LawOrigin, RunOrigin and TableOrigin each
// build an OutputOrigin from different inputs, and OriginKeys, CsvHeaderLine and AppendOriginJson
// turn it into text. Whole strings are compared, so key order and spacing count as much as the
// values. The expected texts share kLine and kSha, and the version in them comes from the
// ORBENZA_VERSION macro, so a new version needs no edit here.
const std::string kLine = "# orbenza " ORBENZA_VERSION ": ";
const std::string kSha(64, 'a');

// The omit flags mark groups that are left out: omit16 and omit35 without omit2 give omit=1+6,3-5,
// and three false flags give omit=none.
FormulaSettings Formula(FormulaKind kind, bool taon, bool omit16, bool omit2, bool omit35) {
  FormulaSettings f;
  f.Formula = kind;
  f.TaonMode = taon;
  f.Omit16 = omit16;
  f.Omit2 = omit2;
  f.Omit35 = omit35;
  return f;
}

TEST(OutputHeader, NamesTheKeysThatApplyInOrder) {
  StepSettings cool;
  cool.Cool = true;
  StepSettings pes;
  pes.Formula = Formula(FormulaKind::PES, true, true, false, true);
  // A law origin ends after omit. A run origin goes on with cool, integrator, dt and steps, and
  // adds source and sha256 when a SourceFile is passed; a step count of zero is still written. The
  // line end inside a path comes out as an escape, which keeps the header on one line.
  const struct {
    const char* Name;
    exchange::OutputOrigin Origin;
    std::string Keys;
  } cases[] = {
      {"law", exchange::LawOrigin(Formula(FormulaKind::PE, false, false, true, false)),
       "formula=PE mode=gravon omit=2"},
      {"law, every group off",
       exchange::LawOrigin(Formula(FormulaKind::PES, true, true, true, true)),
       "formula=PES mode=taon omit=1+6,2,3-5"},
      {"run", exchange::RunOrigin(cool, 0.001L, 105, exchange::SourceFile{"square.orbz", kSha}),
       "formula=E mode=gravon omit=none cool=on integrator=euler dt=0.001 steps=105 source=square.orbz sha256=" +
           kSha},
      {"run without a file", exchange::RunOrigin(pes, 0.1L, 0, std::nullopt),
       "formula=PES mode=taon omit=1+6,3-5 cool=off integrator=euler dt=0.1 steps=0"},
      {"blanks", exchange::RunOrigin(cool, 1, 7, exchange::SourceFile{"my runs/a b.orbz", kSha}),
       "formula=E mode=gravon omit=none cool=on integrator=euler dt=1 steps=7 "
       "source=\"my runs/a b.orbz\" sha256=" +
           kSha},
      {"quote, backslash, line end, tab",
       exchange::RunOrigin(cool, 1, 7, exchange::SourceFile{"a\"b\\c\nd\te", kSha}),
       "formula=E mode=gravon omit=none cool=on integrator=euler dt=1 steps=7 "
       "source=\"a\\\"b\\\\c\\u000ad\\u0009e\" sha256=" + kSha},
      {"no blank but an equals sign and UTF-8",
       exchange::RunOrigin(cool, 1, 7, exchange::SourceFile{"x=1/Ämne.orbz", kSha}),
       "formula=E mode=gravon omit=none cool=on integrator=euler dt=1 steps=7 source=x=1/Ämne.orbz sha256=" +
           kSha},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The keys alone carry neither the prefix nor the line end; CsvHeaderLine adds both.
    EXPECT_EQ(exchange::OriginKeys(c.Origin), c.Keys);
    EXPECT_EQ(exchange::CsvHeaderLine(c.Origin), kLine + c.Keys + "\n");
  }
}

TEST(OutputHeader, GivesTheSameKeysAsJsonMembers) {
  StepSettings settings;
  settings.Formula = Formula(FormulaKind::PES, true, false, true, false);
  settings.Cool = true;
  // AppendOriginJson continues an object that already has a member, so its text starts with a
  // comma and leaves the closing brace to the caller. Here dt is a string but steps a number, and
  // the hash is named source_sha256.
  std::string json = "{\"present\": 4";
  exchange::AppendOriginJson(
      json, exchange::RunOrigin(settings, 0.002L, 20000, exchange::SourceFile{"a b.orbz", kSha}));
  EXPECT_EQ(json, "{\"present\": 4, \"orbenza\": \"" ORBENZA_VERSION
                  "\", \"formula\": \"PES\", \"mode\": \"taon\", \"omit\": \"2\", \"cool\": \"on\", \"integrator\": \"euler\", "
                  "\"dt\": \"0.002\", \"steps\": 20000, \"source\": \"a b.orbz\", "
                  "\"source_sha256\": \"" + kSha + "\"");
}

TEST(OutputHeader, ATableNamesTheRunSettingsKeptWithIt) {
  SimulationState state;
  state.Dt = 0.25L;
  state.Record.Bytes.fill(7);
  // The expected hash is that of the record bytes held in the state, not of a file read from disk.
  const std::string sha = exchange::Sha256Hex(state.Record.Bytes.data(), state.Record.Bytes.size());
  exchange::RunSettingsLoad absent;
  // Before a file name is set, source and sha256 are both left out; a table has no steps key
  // either way.
  EXPECT_EQ(exchange::OriginKeys(exchange::TableOrigin(state, absent)),
            "formula=E mode=gravon omit=none cool=off integrator=euler dt=0.25");

  state.CurrentFileName = "/data/ring.orbz";
  const std::string file = " source=/data/ring.orbz sha256=" + sha;
  exchange::RunSettingsLoad loaded;
  loaded.Status = exchange::RunSettingsStatus::Loaded;
  loaded.Settings.Formula = Formula(FormulaKind::PES, true, false, false, true);
  loaded.Settings.Cool = true;
  // This copy still holds the PES settings, so getting the defaults for it shows that Status
  // decides, not what Settings contains.
  exchange::RunSettingsLoad malformed = loaded;
  malformed.Status = exchange::RunSettingsStatus::Malformed;
  const struct {
    const char* Name;
    exchange::RunSettingsLoad Kept;
    std::string Keys;
  } cases[] = {
      {"none kept", absent, "formula=E mode=gravon omit=none cool=off integrator=euler dt=0.25" + file},
      {"kept", loaded, "formula=PES mode=taon omit=3-5 cool=on integrator=euler dt=0.25" + file},
      {"malformed: the defaults", malformed,
       "formula=E mode=gravon omit=none cool=off integrator=euler dt=0.25" + file},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(exchange::OriginKeys(exchange::TableOrigin(state, c.Kept)), c.Keys);
  }
}

}  // namespace
}  // namespace orbenza::testing
