// A message box raised on leaving the dt box or the memo for a clicked button
// leaves no button drawn down, and the next click goes through.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "support/FormFixture.h"

namespace orbenza::testing {
namespace {

enum class Leaving { BadDt, ChangedComment, GoodDt };

struct LeavingCase {
  const char* Name;
  Leaving From;
  const char* Clicked;  // the button pressed to leave the control
};

class LeavingPromptTest : public FormFixture, public ::testing::WithParamInterface<LeavingCase> {
 protected:
  void SetUp() override {
    CreateWith("ring.orbz", [](SimulationState& s) { PutParticle(s, 1, 1, 0, 0); });
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  // Puts the focus into the control the case leaves, in the state it names.
  void EnterControl() {
    auto* editDT = Child<QLineEdit>("EditDT");
    auto* memo = Child<QPlainTextEdit>("Comment");
    switch (GetParam().From) {
      case Leaving::BadDt:
      case Leaving::GoodDt:
        editDT->setFocus(Qt::TabFocusReason);
        editDT->setText(GetParam().From == Leaving::BadDt ? "--" : "0.5");
        break;
      case Leaving::ChangedComment:
        memo->setFocus(Qt::TabFocusReason);
        memo->setPlainText("changed");
        break;
    }
    QApplication::processEvents();
  }
  bool Prompted() const { return !prompts.Errors.isEmpty() || !prompts.Questions.isEmpty(); }
};

TEST_P(LeavingPromptTest, PromptLeavesNoButtonDownAndTheNextClickWorks) {
  EnterControl();
  auto* clicked = Child<QAbstractButton>(GetParam().Clicked);
  ASSERT_TRUE(clicked->isEnabled());
  // The box takes the release: only the press reaches the button.
  QTest::mousePress(clicked, Qt::LeftButton);
  ASSERT_TRUE(clicked->hasFocus());
  ASSERT_EQ(Prompted(), GetParam().From != Leaving::GoodDt);
  if (!Prompted()) {
    EXPECT_TRUE(clicked->isDown());  // an ordinary press goes through
    QTest::mouseRelease(clicked, Qt::LeftButton);
    return;
  }
  for (auto* button : form->findChildren<QAbstractButton*>())
    EXPECT_FALSE(button->isDown()) << button->objectName().toStdString();
  // Should it be down, the release would click it, and a click on Go starts a run.
  if (clicked->isDown()) clicked->setDown(false);
  QTest::mouseRelease(clicked, Qt::LeftButton);
  QApplication::processEvents();

  // From the next pass of the event loop on, clicks reach their buttons.
  auto* showList = Child<QCheckBox>("ShowList");
  const bool ticked = showList->isChecked();
  QTest::mouseClick(showList, Qt::LeftButton);
  EXPECT_NE(showList->isChecked(), ticked);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, LeavingPromptTest,
    ::testing::Values(LeavingCase{"BadDtForGo", Leaving::BadDt, "Go"},
                      LeavingCase{"BadDtForShowList", Leaving::BadDt, "ShowList"},
                      LeavingCase{"ChangedCommentForGo", Leaving::ChangedComment, "Go"},
                      LeavingCase{"GoodDtForShowList", Leaving::GoodDt, "ShowList"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace orbenza::testing
