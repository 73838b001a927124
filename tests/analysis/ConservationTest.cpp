// Whether the law conserves energy for a configuration, and why not.
#include <gtest/gtest.h>

#include "analysis/Conservation.h"
#include "dynamics/Slots.h"

namespace orbenza::analysis {
namespace {

using orbenza::testing::EmptyState;
using orbenza::testing::Place;

// One row of the table below. Changed is a pointer to member, so a row can name the parameter
// array to alter before any state exists.
struct Case {
  const char* Name;
  FormulaSettings Settings;
  bool Cool;
  SlotArray<Extended> ParticleTable::*Changed;  // in slot 6; null: none
  std::string Text;
};

TEST(Conservation, EqualParametersWithoutCoolConserve) {
  const FormulaSettings e{FormulaKind::E}, pe{FormulaKind::PE, true}, pes{FormulaKind::PES};
  // The last flag switches off the groups (3-:-5)' and the one before it (2)', so C or B may then
  // differ without harm.
  const FormulaSettings pesNo35{FormulaKind::PES, false, false, false, true};
  const FormulaSettings pesNo2{FormulaKind::PES, false, false, true, false};
  const Case cases[] = {
      {"equal", pes, false, nullptr, "yes"},
      {"taon mode equal", {FormulaKind::PES, true}, false, nullptr, "yes"},
      {"cool", e, true, nullptr, "no (Cool is on)"},
      {"A differs", pe, false, &ParticleTable::A, "no (slots 2 and 6 differ in A)"},
      {"B differs under E", e, false, &ParticleTable::B, "no (slots 2 and 6 differ in B)"},
      {"C is not in E", e, false, &ParticleTable::C, "yes"},
      {"C differs under PES", pes, false, &ParticleTable::C, "no (slots 2 and 6 differ in C)"},
      {"C with (3-:-5)' off", pesNo35, false, &ParticleTable::C, "yes"},
      {"B with (2)' off", pesNo2, false, &ParticleTable::B, "yes"},
      {"both reasons", pes, true, &ParticleTable::F, "no (slots 2 and 6 differ in F; Cool is on)"},
  };
  for (const Case& c : cases) {
    SimulationState s = EmptyState();
    for (int slot : {2, 3, 6, 7}) Place(s, slot, slot, 0, 0);
    // Four slots start with equal parameters and only slot 6 is moved off by 0.5. The expected
    // text names slot 2 because it is the first present slot, although 3 and 7 differ from slot 6
    // just as much.
    if (c.Changed) (s.Table.*c.Changed)[6] += 0.5L;
    EXPECT_EQ(ConservationText(CheckConservation(s, c.Settings, c.Cool)), c.Text) << c.Name;
  }
}

// The arguments after the position are A, B, C, D and F. Slot 2 differs from slot 1 in B, slot 3
// in A and F. While slot 2 is present only its difference is reported, and slot 3 goes
// unmentioned.
TEST(Conservation, NamesEveryDifferingParameterOfTheFirstDifferingSlot) {
  SimulationState s = EmptyState();
  Place(s, 1, 0);
  Place(s, 2, 1, 0, 0, 1, 2);
  Place(s, 3, 2, 0, 0, 3, 1, 5, 10, 16);
  const Conservation c = CheckConservation(s, {FormulaKind::PES}, false);
  EXPECT_FALSE(c.Conserved);
  EXPECT_EQ(c.Reason, "slots 1 and 2 differ in B");
  // With slot 2 gone, slot 3 becomes the first that differs, and both its parameters are listed in
  // one reason.
  s.Table.Present[2] = 0;
  EXPECT_EQ(CheckConservation(s, {FormulaKind::PES}, false).Reason,
            "slots 1 and 3 differ in A, F");
}

TEST(Conservation, AnEmptySlotsParametersDoNotCount) {
  SimulationState s = EmptyState();
  Place(s, 1, 0);
  Place(s, 2, 1, 0, 0, 7, 7, 7, 7, 7);
  // The 7s stay in the table; clearing Present alone must be enough to take them out of the
  // comparison.
  s.Table.Present[2] = 0;
  EXPECT_TRUE(CheckConservation(s, {FormulaKind::PES}, false).Conserved);
}

}  // namespace
}  // namespace orbenza::analysis
