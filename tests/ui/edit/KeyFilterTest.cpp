// The key filter of the numeric boxes: typed characters, pasted and dropped text.

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include "EditDialogFixture.h"

namespace orbenza::testing {
namespace {

struct BoxCase {
  const char* Name;
  bool Filtered;
};

void PrintTo(const BoxCase& box, std::ostream* out) { *out << box.Name; }

// Runs each test on one box, emptied first. Setting a text from code is not subject to the filter,
// which is why the tests can prepare any content with setText.
class KeyFilter : public EditDialogFixture, public ::testing::WithParamInterface<BoxCase> {
 protected:
  void SetUp() override {
    EditDialogFixture::SetUp();
    ShowDialog();
    box = Box(GetParam().Name);
    ASSERT_NE(box, nullptr);
    box->setText(QString());
  }
  QLineEdit* box = nullptr;
};

TEST_P(KeyFilter, OnlyDigitsSeparatorsAndMinusAreTyped) {
  // From these ten keys a filtered box keeps 7 , - . and 9 in the order typed. Only single
  // characters are judged, so "7,-.9" gets in although it is no number. Backspace, Home and Delete
  // must still work.
  QTest::keyClicks(box, "7a,b-c.+ 9");
  EXPECT_EQ(box->text(), GetParam().Filtered ? "7,-.9" : "7a,b-c.+ 9");
  QTest::keyClick(box, Qt::Key_Backspace);
  EXPECT_EQ(box->text(), GetParam().Filtered ? "7,-." : "7a,b-c.+ ");
  QTest::keyClick(box, Qt::Key_Home);
  QTest::keyClick(box, Qt::Key_Delete);
  EXPECT_EQ(box->text(), GetParam().Filtered ? ",-." : "a,b-c.+ ");
}

TEST_P(KeyFilter, PastedAndDroppedTextWithOtherCharactersStaysOut) {
  box->setText("1");
  box->end(false);
  // A paste is taken whole or not at all: the 2 of "2abc" does not get in either, while "-2,5"
  // below has only allowed characters and is inserted at the cursor.
  QApplication::clipboard()->setText("2abc");
  box->paste();
  EXPECT_EQ(box->text(), GetParam().Filtered ? "1" : "12abc");

  box->setText("1");
  box->end(false);
  QApplication::clipboard()->setText("-2,5");
  box->paste();
  EXPECT_EQ(box->text(), "1-2,5");

  box->setText("1");
  QMimeData dropped;
  dropped.setText("x9");
  const QPoint centre = box->rect().center();
  // Enter, move and drop are sent in the order of a real drag, since a widget can refuse the drop
  // at either earlier step.
  QDragEnterEvent enter(centre, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box, &enter);
  QDragMoveEvent move(centre, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box, &move);
  QDropEvent drop(QPointF(centre), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box, &drop);
  // The drop position decides where the text goes, so the test looks for "x9" anywhere in the box.
  EXPECT_EQ(box->text().contains("x9"), !GetParam().Filtered) << box->text().toStdString();
}

TEST_P(KeyFilter, ClipboardShortcutsAreDiscardedInFilteredBoxes) {
  box->setText("1");
  box->end(false);
  // The 5 would pass as a character, and paste() would insert it. That it stays out shows that the
  // shortcut itself is discarded.
  QApplication::clipboard()->setText("5");
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box->text(), GetParam().Filtered ? "1" : "15");
}

TEST_P(KeyFilter, CtrlBackspaceTypesNoBackspaceInFilteredBoxes) {
  box->setText("12,5");
  box->end(false);
  QTest::keyClick(box, Qt::Key_Backspace, Qt::ControlModifier);
  // The box's own Ctrl+Backspace deletes the word before the cursor.
  EXPECT_EQ(box->text(), GetParam().Filtered ? "12,5" : "12,");
}

// The numeric boxes of the slot, the time step and the annihilation distance are filtered; the
// remaining boxes, calculator boxes included, take any text.
INSTANTIATE_TEST_SUITE_P(
    Boxes, KeyFilter,
    ::testing::Values(BoxCase{"EditA", true}, BoxCase{"EditB", true}, BoxCase{"EditX", true},
                      BoxCase{"EditY", true}, BoxCase{"EditZ", true}, BoxCase{"EditV", true},
                      BoxCase{"EditU", true}, BoxCase{"EditW", true}, BoxCase{"EditDT", true},
                      BoxCase{"EditAnn", true}, BoxCase{"EditC", false}, BoxCase{"EditD", false},
                      BoxCase{"EditF", false}, BoxCase{"EditFileName", false},
                      BoxCase{"EditFirstSlot1", false}, BoxCase{"EditSecondSlot3", false},
                      BoxCase{"EditResult4", false}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.Name); });

using NumericBox = EditDialogFixture;

// The E shown by the program could not be typed, but it must not block further input. The filter
// looks at the new character only: 3 is added and e is refused, which turns "1E-5" into "1E-53".
TEST_F(NumericBox, TextShownByTheProgramCanBeTypedOn) {
  PlaceSlot(1, 0.00001L, 0, 0);
  ShowDialog();
  QLineEdit* x = Box("EditX");
  ASSERT_EQ(x->text(), "1E-5");
  x->end(false);
  QTest::keyClicks(x, "3e");
  EXPECT_EQ(x->text(), "1E-53");
}

}  // namespace
}  // namespace orbenza::testing
