// The Enter key: a focused button is pressed itself; anywhere else Enter
// presses "&Yes".

#include <QApplication>
#include <QTest>
#include <functional>

#include "EditDialogFixture.h"

namespace orbenza::testing {
namespace {

// Slots 1 and 2 lie 5 apart, for the case that presses Calculate1. Each test starts with an
// unsaved 7 in EditA, so whether "&Yes" was pressed can be read from the table afterwards.
class EnterKey : public EditDialogFixture {
 protected:
  void SetUp() override {
    EditDialogFixture::SetUp();
    PlaceSlot(1, 0, 0, 0);
    PlaceSlot(2, 3, 4, 0);
    ShowDialog();
    // QApplication::focusWidget gives a widget only while one of the application's windows is
    // active, and EnterOn depends on it.
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    // Typed and not stored: only "&Yes" would store it.
    Type("EditA", "7");
  }
  // Gives `name` the focus and presses Enter on it.
  void EnterOn(const QString& name) {
    QWidget* widget = Child<QWidget>(name);
    ASSERT_NE(widget, nullptr);
    widget->setFocus();
    Settle();
    // Without this check a widget that refuses the focus would go unnoticed, and the key would
    // test something else.
    ASSERT_EQ(QApplication::focusWidget(), widget);
    QTest::keyClick(widget, Qt::Key_Return);
    Settle();
  }
  // No cell is clicked in these tests, so the boxes belong to slot 1, where the dialog opens.
  bool Stored() const { return state.Table.A[1] == 7; }
};

// Declared ahead because FocusCase names the class in its function types, while the class needs
// the complete FocusCase as its parameter.
class EnterOnFocus;

// Setup may be null and is then skipped; Pressed is called for every case and must be given.
struct FocusCase {
  const char* Focus;
  bool Stores;
  std::function<void(EnterOnFocus&)> Setup;
  std::function<bool(const EnterOnFocus&)> Pressed;  // the effect of the focused control
};

void PrintTo(const FocusCase& c, std::ostream* out) { *out << c.Focus; }

// The functions in the cases are not members, so they reach the fixture's protected parts through
// these public ones.
class EnterOnFocus : public EnterKey, public ::testing::WithParamInterface<FocusCase> {
 public:
  bool DialogOpen() const { return dialog->isVisible(); }
  int Result() const { return dialog->result(); }
  int SaveCalls() const { return prompts.SaveCalls; }
  QString BoxText(const char* name) const { return Text(name); }
  void SetBox(const char* name, const char* text) { Box(name)->setText(text); }
};

TEST_P(EnterOnFocus, PressesTheFocusedButtonOrElseYes) {
  const FocusCase& c = GetParam();
  if (c.Setup) c.Setup(*this);
  EnterOn(c.Focus);
  // For a focused button other than "&Yes" this must be false: Enter may not store the boxes on
  // top of the button's own action.
  EXPECT_EQ(Stored(), c.Stores);
  EXPECT_TRUE(c.Pressed(*this));
}

// Setup prepares a state that differs from the expected effect, such as "x" in EditResult2, which
// only the reset turns into "0". OKBtn and Saveas have no scripted answer, so the count of save
// dialogs is their proof. The last three cases all end in "&Yes", with the dialog still open.
INSTANTIATE_TEST_SUITE_P(
    Controls, EnterOnFocus,
    ::testing::Values(
        FocusCase{"CancelBtn", false, nullptr,
                  [](const EnterOnFocus& t) {
                    return !t.DialogOpen() && t.Result() == QDialog::Rejected;
                  }},
        FocusCase{"OKBtn", false, nullptr,
                  [](const EnterOnFocus& t) {
                    return !t.DialogOpen() && t.Result() == QDialog::Accepted && t.SaveCalls() == 1;
                  }},
        FocusCase{"Saveas", false, nullptr,
                  [](const EnterOnFocus& t) { return t.DialogOpen() && t.SaveCalls() == 1; }},
        FocusCase{"Calculate1", false,
                  [](EnterOnFocus& t) {
                    t.SetBox("EditFirstSlot1", "1");
                    t.SetBox("EditSecondSlot1", "2");
                  },
                  [](const EnterOnFocus& t) { return t.BoxText("EditResult1") == "5"; }},
        FocusCase{"Reset2", false, [](EnterOnFocus& t) { t.SetBox("EditResult2", "x"); },
                  [](const EnterOnFocus& t) { return t.BoxText("EditResult2") == "0"; }},
        FocusCase{"Submit", true, nullptr, [](const EnterOnFocus& t) { return t.DialogOpen(); }},
        FocusCase{"EditA", true, nullptr, [](const EnterOnFocus& t) { return t.DialogOpen(); }},
        FocusCase{"VazTrue", true, nullptr, [](const EnterOnFocus& t) { return t.DialogOpen(); }}),
    [](const ::testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.Focus); });

// In a Qt dialog an auto-default button takes over the default role while it has the focus. Here
// Calculate1 takes it first, and "&Yes" must have it back once EditB is focused.
TEST_F(EnterKey, YesIsTheDefaultAgainOnceTheFocusLeavesAButton) {
  Child<QWidget>("Calculate1")->setFocus();
  Settle();
  EnterOn("EditB");
  EXPECT_TRUE(Stored());
  EXPECT_TRUE(dialog->isVisible());
}

}  // namespace
}  // namespace orbenza::testing
