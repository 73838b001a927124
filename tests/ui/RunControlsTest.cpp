// Go/Stop, faults, the dt box, the time label and closing during a run.

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdint>

#include "state/NumberText.h"
#include "support/FormFixture.h"
#include "ui/LampShape.h"

namespace orbenza::testing {
namespace {

// Drives runs through the window's Go button and checks what the window shows before, during and
// after them. A click that starts a run returns once the run has stopped or failed, so anything
// that must happen in between is done from the after-step observer. Stops are mostly queued with a
// zero timer, which fires when the run lets events through. The later tests cover the time label,
// closing the window and the dt box, whose text is taken over when the focus leaves it.
class RunControlsTest : public FormFixture {
 protected:
  // Particle view with slot 1 moving along x and slot 2, which exerts nothing, far away.
  void StartMoving() {
    // Slot 1 moves at speed 1 and nothing acts on it, since A[2] is 0; its position therefore
    // grows by exactly one dt per step.
    CreateWith("moving.orbz", [](SimulationState& s) {
      PutParticle(s, 1, 0, 0, 0, 1, 0, 0);
      PutParticle(s, 2, 100, 0, 0);
      s.Table.A[2] = 0;
    });
    ASSERT_TRUE(Child<QPushButton>("Go")->isEnabled());
  }
  // Queues a click on Go once the run has done `steps` steps.
  void StopAfter(int steps) {
    // The target is the absolute count, not a number of further steps: after a run that ended at
    // 4, StopAfter(6) allows two more. It must lie ahead of the present count, because the test is
    // for equality. Setting this observer replaces the one before.
    form->SetAfterStepObserver([this, steps] {
      if (state.TimeCounter == steps)
        QTimer::singleShot(0, Child<QPushButton>("Go"), &QPushButton::click);
    });
  }
  // One lamp is bright at a time: lime at 255 with red dimmed to 128 when stopped, and the reverse
  // during a run.
  void ExpectStoppedLook() {
    EXPECT_EQ(Child<QPushButton>("Go")->text(), "Go");
    EXPECT_TRUE(form->GoIsOkKind());
    EXPECT_EQ(Child<LampShape>("ShapeRed")->Brush(), QColor(128, 0, 0));
    EXPECT_EQ(Child<LampShape>("ShapeLime")->Brush(), QColor(0, 255, 0));
    EXPECT_TRUE(Child<QMenu>("Images")->isEnabled());
    EXPECT_TRUE(Child<QToolButton>("Null00")->isEnabled());
  }
  void ExpectRunningLook() {
    EXPECT_EQ(Child<QPushButton>("Go")->text(), "Stop");
    EXPECT_FALSE(form->GoIsOkKind());
    EXPECT_EQ(Child<LampShape>("ShapeRed")->Brush(), QColor(255, 0, 0));
    EXPECT_EQ(Child<LampShape>("ShapeLime")->Brush(), QColor(0, 128, 0));
    EXPECT_FALSE(Child<QMenu>("Images")->isEnabled());
    EXPECT_FALSE(Action("Davez1")->isEnabled());
    EXPECT_FALSE(Child<QToolButton>("Null00")->isEnabled());
  }
};

TEST_F(RunControlsTest, GoRunsUntilAQueuedClickStopsIt) {
  StartMoving();
  bool lookChecked = false;
  // The flag shows that step 1 was reached; without it the checks inside the observer could be
  // skipped unnoticed.
  form->SetAfterStepObserver([&] {
    if (state.TimeCounter == 1) {
      ExpectRunningLook();
      EXPECT_EQ(Child<QToolButton>("Null00")->text(), "0");
      lookChecked = true;
    }
    if (state.TimeCounter == 4)
      QTimer::singleShot(0, Child<QPushButton>("Go"), &QPushButton::click);
  });
  Child<QPushButton>("Go")->click();
  EXPECT_TRUE(lookChecked);
  EXPECT_TRUE(state.Stopped);
  EXPECT_EQ(state.TimeCounter, 4);
  Extended x = 0;
  // The expected value repeats the run's own four additions, because the comparison is exact and 4
  // * 0.001L may round differently from the sum.
  for (int step = 0; step < 4; ++step) x += 1 * 0.001L;
  EXPECT_EQ(state.Table.X[1], x);
  ExpectStoppedLook();
  EXPECT_TRUE(prompts.Errors.isEmpty());

  // A second run continues the count.
  StopAfter(6);
  Child<QPushButton>("Go")->click();
  EXPECT_EQ(state.TimeCounter, 6);
}

// Both particles stand on the same point, so the first step fails and the count stays 0. Go then
// needs two clicks: one to leave the running state, one to start again.
TEST_F(RunControlsTest, FaultKeepsTheRunningLookThenStopsThenStarts) {
  CreateWith("fault.orbz", [](SimulationState& s) {
    PutParticle(s, 1, 0, 0, 0);
    PutParticle(s, 2, 0, 0, 0);
  });
  auto* go = Child<QPushButton>("Go");
  go->click();
  ASSERT_EQ(prompts.Errors.size(), 1);
  EXPECT_FALSE(state.Stopped);
  EXPECT_EQ(state.TimeCounter, 0);
  ExpectRunningLook();

  go->click();  // only stops
  EXPECT_TRUE(state.Stopped);
  EXPECT_EQ(state.TimeCounter, 0);
  ExpectStoppedLook();
  EXPECT_EQ(prompts.Errors.size(), 1);

  // X and NextX are both moved, so the two copies of the position agree and the particles are 50
  // apart for the next run.
  state.Table.X[2] = state.Table.NextX[2] = 50;
  StopAfter(2);
  go->click();  // starts
  EXPECT_EQ(prompts.Errors.size(), 1);
  EXPECT_TRUE(state.Stopped);
  EXPECT_EQ(state.TimeCounter, 2);
}

TEST_F(RunControlsTest, ClearedShowListingKeepsTheGridDuringARun) {
  StartMoving();
  Child<QCheckBox>("ShowList")->setChecked(false);
  const QString before = Listing().CellText(1, 6);
  QString during;
  form->SetAfterStepObserver([&] {
    during = Listing().CellText(1, 6);
    if (state.TimeCounter == 3)
      QTimer::singleShot(0, Child<QPushButton>("Go"), &QPushButton::click);
  });
  Child<QPushButton>("Go")->click();
  EXPECT_EQ(during, before);
  EXPECT_EQ(Listing().CellText(1, 6), before);
  // The particle did move, so the unchanged cell comes from the cleared box and not from an idle
  // run.
  EXPECT_NE(state.Table.X[1], 0);

  Child<QCheckBox>("ShowList")->setChecked(true);
  // The count stands at 3, so this run makes one step, enough to refresh the cell.
  StopAfter(4);
  Child<QPushButton>("Go")->click();
  EXPECT_EQ(Listing().CellText(1, 6), QString::fromStdString(FormatNumber(state.Table.X[1], '.')));
}

TEST_F(RunControlsTest, EnterStartsAndEscapeStops) {
  StartMoving();
  form->show();
  form->SetAfterStepObserver([&] {
    // The key is delivered at once, inside the observer, so the run ends at this very step.
    if (state.TimeCounter == 2) QTest::keyClick(form.get(), Qt::Key_Escape);
  });
  QTest::keyClick(form.get(), Qt::Key_Return);
  EXPECT_TRUE(state.Stopped);
  EXPECT_EQ(state.TimeCounter, 2);
  // Escape while stopped does not start a run.
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_EQ(state.TimeCounter, 2);
}

// A focused button is pressed by Enter whatever its kind: Enter on the focused
// Stop button stops the run.
TEST_F(RunControlsTest, EnterOnTheFocusedStopButtonStops) {
  StartMoving();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  auto* go = Child<QPushButton>("Go");
  go->setFocus(Qt::TabFocusReason);
  form->SetAfterStepObserver([&] {
    if (state.TimeCounter == 2) QTest::keyClick(go, Qt::Key_Return);
    // Ends the run if Enter fails to stop it, so the test fails on the count below instead of
    // hanging.
    if (state.TimeCounter == 10) QTimer::singleShot(0, go, &QPushButton::click);
  });
  QTest::keyClick(go, Qt::Key_Return);
  EXPECT_TRUE(state.Stopped);
  EXPECT_EQ(state.TimeCounter, 2);
}

TEST_F(RunControlsTest, TimeLabelFollowsTheCountOnlyWhenAsked) {
  StartMoving();
  auto* label = Child<QLabel>("LTime");
  StopAfter(2);
  Child<QPushButton>("Go")->click();
  // The run made two steps, yet the label keeps its 0 until a double click turns the display on.
  EXPECT_EQ(label->text(), "0");

  QTest::mouseDClick(label, Qt::LeftButton);
  EXPECT_TRUE(form->ShowTime());
  StopAfter(5);
  Child<QPushButton>("Go")->click();
  EXPECT_EQ(label->text(), "5");
}

TEST_F(RunControlsTest, TimeLabelShowsEveryDigitOfTheCount) {
  StartMoving();
  auto* label = Child<QLabel>("LTime");
  const QLabel* time = Child<QLabel>("Label1");
  const QWidget* panel = Child<QWidget>("Panel1");
  EXPECT_EQ(label->pos(), QPoint(176, 8));
  QTest::mouseDClick(label, Qt::LeftButton);
  // The count before the run's two steps: one digit, nine, ten (the largest count).
  for (const std::int32_t start : {0, 123456780, 2147483000}) {
    // Writing the counter directly gives long numbers without long runs. The largest target,
    // 2147483002, still fits in 32 bits.
    state.TimeCounter = start;
    StopAfter(start + 2);
    Child<QPushButton>("Go")->click();
    const QString text = QString::number(start + 2);
    ASSERT_EQ(label->text(), text);
    SCOPED_TRACE(text.toStdString());
    // A longer number needs a wider label, which must stay inside the panel and clear of the
    // caption on its left; a one-digit count keeps the original place.
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(text));
    EXPECT_TRUE(panel->contentsRect().contains(label->geometry())) << label->geometry().right();
    EXPECT_GT(label->x(), time->geometry().right());
    if (start == 0) {
      EXPECT_EQ(label->pos(), QPoint(176, 8));
    }
  }
}

TEST_F(RunControlsTest, ExitDuringARunTakesEffectWhenTheRunStops) {
  StartMoving();
  form->show();
  bool visibleAfterExit = false;
  form->SetAfterStepObserver([&] {
    if (state.TimeCounter == 2) Action("Exit1")->trigger();
    // Exit was asked for one step earlier, so a window still visible here shows that closing waits
    // for the run.
    if (state.TimeCounter == 3) visibleAfterExit = form->isVisible();
    if (state.TimeCounter == 4)
      QTimer::singleShot(0, Child<QPushButton>("Go"), &QPushButton::click);
  });
  Child<QPushButton>("Go")->click();
  EXPECT_TRUE(visibleAfterExit);
  EXPECT_GE(state.TimeCounter, 4);
  EXPECT_FALSE(form->isVisible());
}

// A run abandoned by a fault is no run in progress: a request to end the program
// made before the fault or after it closes the window once the handler is done.
struct FaultExitCase {
  const char* name;
  bool exitDuringTheRun;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class ExitAndFault : public RunControlsTest, public ::testing::WithParamInterface<FaultExitCase> {};

TEST_P(ExitAndFault, WindowClosesOnceTheFaultHasEndedTheRun) {
  StartMoving();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  const bool exitDuringTheRun = GetParam().exitDuringTheRun;
  form->SetAfterStepObserver([&] {
    if (state.TimeCounter != 2) return;
    if (exitDuringTheRun) Action("Exit1")->trigger();
    // Slot 2 on top of slot 1, with an interaction: the next step divides by zero.
    auto& t = state.Table;
    // StartMoving set A[2] to 0, and without an interaction the shared position would cause no
    // fault.
    t.A[2] = 1;
    t.X[2] = t.NextX[2] = t.DrawX[2] = t.X[1];
  });
  Child<QPushButton>("Go")->click();
  ASSERT_EQ(prompts.Errors.size(), 1);
  // The step that would have been the third failed, so the count stays at 2 and Stopped is still
  // false.
  EXPECT_EQ(state.TimeCounter, 2);
  EXPECT_FALSE(state.Stopped);
  if (!exitDuringTheRun) {
    EXPECT_TRUE(form->isVisible());
    Action("Exit1")->trigger();
  }
  EXPECT_FALSE(form->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Order, ExitAndFault,
                         ::testing::Values(FaultExitCase{"ExitThenFault", true},
                                           FaultExitCase{"FaultThenExit", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunControlsTest, ClosingWithoutARunClosesAndSavesNothing) {
  StartMoving();
  const std::string before = ReadBytes(File("moving.orbz"));
  // This change exists in memory alone; the unchanged bytes of the file show that closing did not
  // write it.
  state.Table.X[1] = 9;
  form->show();
  EXPECT_TRUE(form->close());
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(ReadBytes(File("moving.orbz")), before);
}

struct DtKeyCase {
  const char* typed;
  const char* shown;
};

class DtKeyFilter : public RunControlsTest, public ::testing::WithParamInterface<DtKeyCase> {};

TEST_P(DtKeyFilter, KeepsOnlyNumberCharacters) {
  Create();
  auto* edit = Child<QLineEdit>("EditDT");
  edit->clear();
  QTest::keyClicks(edit, GetParam().typed);
  EXPECT_EQ(edit->text(), GetParam().shown);
}

// Characters are dropped one by one, so \"1e5 x\" leaves \"15\". Whether the rest forms a number
// is not judged while typing: \"-1,2.3\" stays whole.
INSTANTIATE_TEST_SUITE_P(Typed, DtKeyFilter,
                         ::testing::Values(DtKeyCase{"0.5", "0.5"}, DtKeyCase{"a1b", "1"},
                                           DtKeyCase{"-1,2.3", "-1,2.3"}, DtKeyCase{"1e5 x", "15"}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(RunControlsTest, PastedTextWithOtherCharactersIsKeptOut) {
  Create();
  auto* edit = Child<QLineEdit>("EditDT");
  edit->setText("7");
  edit->selectAll();
  // Inserted text is refused as a whole, unlike typed keys, of which the digits would be kept. The
  // 7 stays selected, so the next insert replaces it.
  edit->insert("1e-3");
  EXPECT_EQ(edit->text(), "7");
  edit->insert("0,5");
  EXPECT_EQ(edit->text(), "0,5");
}

TEST_F(RunControlsTest, ShownScientificDtStaysEditable) {
  Create();
  auto* edit = Child<QLineEdit>("EditDT");
  // Text set by the program may hold an E that typing would not let in. Editing must still work
  // around it, even through \"1E-\", which is no number yet.
  edit->setText("1E-5");
  edit->setFocus();
  edit->end(false);
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->text(), "1E-");
  QTest::keyClicks(edit, "7");
  EXPECT_EQ(edit->text(), "1E-7");
}

TEST_F(RunControlsTest, LeavingTheDtBoxSetsDtOrReportsTheText) {
  Create();
  auto* edit = Child<QLineEdit>("EditDT");
  edit->setText("0.5");
  LeaveControl(edit);
  EXPECT_EQ(state.Dt, 0.5L);
  edit->setText("1.2.3");
  LeaveControl(edit);
  EXPECT_EQ(prompts.Errors, QStringList{"'1.2.3' is not a valid floating point value"});
  // Rejected text leaves the last good value in place. 0.5 is exact in binary, so it can be
  // compared for equality.
  EXPECT_EQ(state.Dt, 0.5L);
}

// Leaving a control means giving the focus to another control of the window;
// switching to another window, opening a menu or the menu bar taking the keys
// leaves nothing.
struct LeaveCase {
  const char* name;
  Qt::FocusReason reason;
  bool leaves;
};

class LeavingAControl : public RunControlsTest, public ::testing::WithParamInterface<LeaveCase> {
 protected:
  // Sending the event directly lets a test choose the reason without opening another window or a
  // menu. sendEvent returns after delivery and does not take ownership, so the event can live on
  // the stack.
  static void FocusOut(QWidget* widget, Qt::FocusReason reason) {
    QFocusEvent out(QEvent::FocusOut, reason);
    QCoreApplication::sendEvent(widget, &out);
  }
};

TEST_P(LeavingAControl, TakesTheDtAndOffersTheCommentary) {
  Create();
  const LeaveCase c = GetParam();
  auto* edit = Child<QLineEdit>("EditDT");
  edit->setText("0.5");
  FocusOut(edit, c.reason);
  // 0.001 is the value from before the edit, kept when the focus change does not count as leaving.
  EXPECT_EQ(state.Dt, c.leaves ? 0.5L : 0.001L);

  auto* memo = Child<QPlainTextEdit>("Comment");
  memo->setPlainText("typed");
  FocusOut(memo, c.reason);
  EXPECT_EQ(prompts.Questions.size(), c.leaves ? 1 : 0);
  // The question settles the change; where none was asked, the commentary stays marked as changed.
  EXPECT_EQ(form->CommentChanged(), !c.leaves);
}

INSTANTIATE_TEST_SUITE_P(Reasons, LeavingAControl,
                         ::testing::Values(LeaveCase{"Tab", Qt::TabFocusReason, true},
                                           LeaveCase{"Mouse", Qt::MouseFocusReason, true},
                                           LeaveCase{"Other", Qt::OtherFocusReason, true},
                                           LeaveCase{"OtherWindow", Qt::ActiveWindowFocusReason,
                                                     false},
                                           LeaveCase{"Menu", Qt::PopupFocusReason, false},
                                           LeaveCase{"MenuBar", Qt::MenuBarFocusReason, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunControlsTest, DtBoxReadsTheCommaOfTheLocale) {
  // The locale is set before the window is created, so the window starts under it. A comma is then
  // the decimal sign, and \"0.5\" is reported as an error with Dt left at 0.25.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  Create();
  auto* edit = Child<QLineEdit>("EditDT");
  edit->setText("0,25");
  LeaveControl(edit);
  EXPECT_EQ(state.Dt, 0.25L);
  edit->setText("0.5");
  LeaveControl(edit);
  EXPECT_EQ(prompts.Errors.size(), 1);
  EXPECT_EQ(state.Dt, 0.25L);
}

}  // namespace
}  // namespace orbenza::testing
