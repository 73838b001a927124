// The four distance calculators, which read the texts of the dialog's grid.

#include "EditDialogFixture.h"

namespace orbenza::testing {
namespace {

// Slots 1 and 2 differ by (3, 4, 0) both in position and in velocity, so their distance is 5
// whichever of the two the grid shows. Slot 3 is left unplaced on purpose: the failure cases use
// it as the absent slot.
class Calculators : public EditDialogFixture {
 protected:
  void SetUp() override {
    EditDialogFixture::SetUp();
    PlaceSlot(1, 0, 0, 0, 1, 1, 1);
    PlaceSlot(2, 3, 4, 0, 4, 5, 1);
    // Each value fits an 80-bit long double, but the square of their difference, about 4e6000, is
    // beyond its largest value of about 1.2e4932. The Overflow case relies on that.
    PlaceSlot(4, 1e3000L, 0, 0);
    PlaceSlot(5, -1e3000L, 0, 0);
    // Equal in the grid's 15 digits, different in the table.
    PlaceSlot(7, 1.0L / 3, 0, 0);
    // The added 1e-17 survives in an 80-bit long double; in a double it would round away and the
    // two slots would be equal in the table as well.
    PlaceSlot(8, 1.0L / 3 + 1e-17L, 0, 0);
    ShowDialog();
  }
  // Runs calculator k with the two slot texts; returns its result box's text.
  QString Calculate(int k, const QString& first, const QString& second) {
    // The four calculators share one naming scheme, so the number alone selects the boxes and the
    // button.
    const QString n = QString::number(k);
    Box("EditFirstSlot" + n)->setText(first);
    Box("EditSecondSlot" + n)->setText(second);
    ClickButton("Calculate" + n);
    return Text("EditResult" + n);
  }
};

struct DistanceCase {
  const char* Name;
  int Calculator;
  bool Velocities;
  const char* First;
  const char* Second;
  const char* Result;
};

class Distances : public Calculators, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(Distances, ResultFromTheGridText) {
  const DistanceCase& c = GetParam();
  // Fixture dialogs open with positions in the grid. This double click switches the columns to
  // velocities, whose headings are of the form 'u(x)'.
  if (c.Velocities) DoubleClickCell(3, 3);
  EXPECT_EQ(Calculate(c.Calculator, c.First, c.Second), c.Result);
  EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Distances,
    ::testing::Values(DistanceCase{"ThreeFourFive", 1, false, "1", "2", "5"},
                      DistanceCase{"Reversed", 2, false, "2", "1", "5"},
                      DistanceCase{"SameSlot", 3, false, "2", "2", "0"},
                      DistanceCase{"Velocities", 4, true, "1", "2", "5"},
                      DistanceCase{"OnlyTheDigitsShown", 1, false, "7", "8", "0"},
                      DistanceCase{"BlanksAroundTheNumber", 2, false, " 1", "2 ", "5"}),
    [](const ::testing::TestParamInfo<DistanceCase>& info) {
      return std::string(info.param.Name);
    });

// Message is the whole text of the one error expected, not a part of it.
struct FailureCase {
  const char* Name;
  bool Velocities;
  const char* First;
  const char* Second;
  const char* Message;
};

class Failures : public Calculators, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(Failures, ShowTheMessageAndKeepTheResult) {
  const FailureCase& c = GetParam();
  if (c.Velocities) DoubleClickCell(3, 3);
  // The marker shows that a failed calculation leaves the result box alone: a result of "0" or an
  // empty text would replace it.
  Box("EditResult3")->setText("kept");
  EXPECT_EQ(Calculate(3, c.First, c.Second), "kept");
  EXPECT_EQ(prompts.Errors, QStringList(c.Message));
}

// The messages also fix the order of reading. With "3" and "y" the error is about the empty cell
// of slot 3, not about 'y', so the first slot's cells are read before the second box is converted.
// Row 0 gives the heading texts, row 61 lies past the 60 slots and gives an empty text, and
// negative rows fail with an index error.
INSTANTIATE_TEST_SUITE_P(
    Cases, Failures,
    ::testing::Values(
        FailureCase{"BothSlotBoxesWrong", false, "x", "y", "'x' is not a valid integer value"},
        FailureCase{"SecondSlotBoxWrong", false, "1", "2.0", "'2.0' is not a valid integer value"},
        FailureCase{"AbsentSlot", false, "3", "1", "'' is not a valid floating point value"},
        FailureCase{"AbsentBeforeWrongBox", false, "3", "y",
                    "'' is not a valid floating point value"},
        FailureCase{"HeadingRow", false, "1", "0", "'X' is not a valid floating point value"},
        FailureCase{"VelocityHeadingRow", true, "0", "1",
                    "'u(x)' is not a valid floating point value"},
        FailureCase{"BeyondTheGrid", false, "61", "1", "'' is not a valid floating point value"},
        FailureCase{"NegativeFirst", false, "-1", "1", "List index out of bounds (-1)"},
        FailureCase{"NegativeSecond", false, "1", "-5", "List index out of bounds (-5)"},
        FailureCase{"Overflow", false, "4", "5", "Floating point overflow"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.Name); });

TEST_F(Calculators, ResetClearsOnlyItsOwnCalculator) {
  // All four must hold nonzero texts first, or the zeros after the reset would prove nothing.
  for (int k = 1; k <= 4; ++k) ASSERT_EQ(Calculate(k, "1", "2"), "5");
  ClickButton("Reset2");
  for (int k = 1; k <= 4; ++k) {
    const QString n = QString::number(k);
    const QStringList texts = {Text("EditFirstSlot" + n), Text("EditSecondSlot" + n),
                               Text("EditResult" + n)};
    EXPECT_EQ(texts, k == 2 ? QStringList({"0", "0", "0"}) : QStringList({"1", "2", "5"})) << k;
  }
}

TEST_F(Calculators, ResultUsesTheLocaleSeparator) {
  // The grid was filled in SetUp under the earlier locale, so it has to be filled again below,
  // both for the comma and for slot 9. The calculator then has to read "0,5" back from the cell:
  // 0.5 minus the 0 of slot 1 gives "0,5".
  const LocaleGuard comma(QLocale(QLocale::German, QLocale::Germany));
  PlaceSlot(9, 0.5L, 0, 0);
  dialog->FillDialogGrid();
  EXPECT_EQ(Cell(9, 6), "0,5");
  EXPECT_EQ(Calculate(1, "1", "9"), "0,5");
}

}  // namespace
}  // namespace orbenza::testing
