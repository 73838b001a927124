// Taons and Spiral, the window's paint, the timer, shortcuts and the mouse.

#include <QAction>
#include <QExposeEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include "structures/Figures.h"
#include "support/FormFixture.h"

namespace orbenza::testing {
namespace {

// Exercises the window's two views, its painting, the timer, the shortcuts and the mouse, and
// reads the results from the simulation state, the listing and the drawn picture. Pixel counts of
// one exact colour, alpha included, tell which view was drawn: the spiral contains red and white,
// the particle view no white. The current file name serves as a trace of painting, because a paint
// in particle view sets it again from the start file. Tests that send keys first wait until the
// window is active, since shortcuts and focus depend on it.
int CountColour(const QImage& image, QRgb colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == colour) ++count;
  return count;
}

class ViewCommandsTest : public FormFixture {};

TEST_F(ViewCommandsTest, SpiralDrawsTheStructureAndDisablesGo) {
  // Slot 7 lies outside the four slots of the built-in square, so finding it again after Taons
  // shows that the file was loaded and not the square built.
  const std::string config =
      CreateWith("a.orbz", [](SimulationState& s) { PutParticle(s, 7, 0.5L, 0, 0); });
  Action("Spiral1")->trigger();
  EXPECT_TRUE(state.DisplayMode);
  EXPECT_FALSE(Child<QPushButton>("Go")->isEnabled());
  EXPECT_FALSE(Child<QToolButton>("Null00")->isEnabled());
  EXPECT_GT(CountColour(form->Picture(), qRgb(255, 0, 0)), 100);
  EXPECT_GT(CountColour(form->Picture(), qRgb(255, 255, 255)), 10);
  EXPECT_EQ(state.Table.X[7], 0.5L);  // the particle table stays
  EXPECT_EQ(Child<QLineEdit>("FName")->text(), QString::fromStdString(config));

  // Taons brings the configuration back.
  Action("Davez1")->trigger();
  EXPECT_FALSE(state.DisplayMode);
  EXPECT_TRUE(Child<QPushButton>("Go")->isEnabled());
  EXPECT_TRUE(Child<QToolButton>("Null00")->isEnabled());
  EXPECT_EQ(state.CurrentFileName, config);
  EXPECT_EQ(Listing().CellText(7, 6), "0.5");
  // No white may remain: the particle view replaces the spiral's picture and does not draw over
  // it.
  EXPECT_EQ(CountColour(form->Picture(), qRgb(255, 255, 255)), 0);
}

// The start file is there but empty, so there is no configuration to load. The square fills slots
// 1 to 4 and leaves slot 5 blank, and the time counter keeps its 12.
TEST_F(ViewCommandsTest, TaonsWithAnEmptyEntryBuildsTheSquare) {
  Create();
  state.TimeCounter = 12;
  Action("Davez1")->trigger();
  EXPECT_FALSE(state.DisplayMode);
  EXPECT_EQ(state.CurrentFileName, "This is a stabil structur of taons");
  EXPECT_EQ(Child<QLineEdit>("FName")->text(), "This is a stabil structur of taons");
  for (int slot = 1; slot <= 4; ++slot) EXPECT_NE(Listing().CellText(slot, 1), "") << slot;
  EXPECT_EQ(Listing().CellText(5, 1), "");
  EXPECT_EQ(state.TimeCounter, 12);
}

TEST_F(ViewCommandsTest, TaonsWithoutAStartFileSaysSo) {
  Create();
  // Start-up creates the start file when it is missing, so it can only be removed after Create.
  std::remove(StartPath().c_str());
  Action("Davez1")->trigger();
  // A missing start file is told as information, not as an error, and the window still changes to
  // the particle view with Go enabled.
  EXPECT_EQ(prompts.Informations, QStringList{"The start File not found."});
  EXPECT_FALSE(state.DisplayMode);
  EXPECT_TRUE(Child<QPushButton>("Go")->isEnabled());
}

TEST_F(ViewCommandsTest, TaonsWithAMissingConfigurationBuildsTheSquareQuietly) {
  const std::string missing = File("gone.orbz");
  Create();
  // Written after Create, so that it is the Taons command and not start-up that meets the missing
  // configuration.
  WriteStart(missing);
  Action("Davez1")->trigger();
  EXPECT_TRUE(prompts.Errors.isEmpty());
  EXPECT_EQ(Child<QLineEdit>("FName")->text(), QString::fromStdString(missing));
  EXPECT_EQ(state.CurrentFileName, missing);
  EXPECT_TRUE(state.IsPresent(1));
}

TEST_F(ViewCommandsTest, PaintInParticleViewRefillsAndResetsTheName) {
  const std::string config =
      CreateWith("p.orbz", [](SimulationState& s) { PutParticle(s, 1, 1, 0, 0); });
  // The file holds X = 1. Changing the model to 3 shows where a paint takes its data from: the
  // listing must show 3, so it is refilled from memory without reading the configuration again,
  // while the altered name is set back.
  state.Table.X[1] = 3;
  state.Table.DrawX[1] = 3;
  state.CurrentFileName = "elsewhere";
  form->FormPaint();
  EXPECT_EQ(state.CurrentFileName, config);
  EXPECT_EQ(Listing().CellText(1, 6), "3");
  EXPECT_GT(CountColour(form->Picture(), qRgb(0, 255, 0)), 0);
}

TEST_F(ViewCommandsTest, PaintInStructureViewLeavesTheListing) {
  Create();
  // Puts a particle straight into the model without telling the listing. If a paint in structure
  // view refilled the table, cell (1, 1) would no longer be empty.
  state.Table.Present[1] = 1;
  state.Table.A[1] = 5;
  form->FormPaint();
  EXPECT_EQ(Listing().CellText(1, 1), "");
  EXPECT_EQ(state.CurrentFileName, "ThetraSpiral");
}

TEST_F(ViewCommandsTest, OnlyTheWindowSystemPaintsTheWindow) {
  Create();
  Action("Davez1")->trigger();  // CurrentFileName: the square's name
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  // The start file's entry is empty, so the first paint on exposure replaces the square's name
  // with an empty string. That makes the name a marker for the checks below.
  EXPECT_EQ(state.CurrentFileName, "");

  // The program's own drawings only repaint the area from the picture.
  state.CurrentFileName = "own";
  Action("MoveToCenter1")->trigger();
  form->update();
  QApplication::processEvents();
  EXPECT_EQ(state.CurrentFileName, "own");

  // Re-exposed by the window system.
  QExposeEvent expose(QRegion(0, 0, 10, 10));
  // Sent to the native window's handle, as an expose from the platform would be; the marker name
  // "own" must then disappear.
  QCoreApplication::sendEvent(form->windowHandle(), &expose);
  EXPECT_EQ(state.CurrentFileName, "");
}

TEST_F(ViewCommandsTest, TimerDrawsOnlyWithShowSpin) {
  Create();
  state.View.Spin.Teta = 0.1L;
  const Extended before = state.Table.DrawY[3];
  form->TimerTimer();
  EXPECT_EQ(state.Table.DrawY[3], before);
  Action("ShowSpin1")->trigger();
  EXPECT_TRUE(state.View.SpinOn);
  form->TimerTimer();
  EXPECT_NE(state.Table.DrawY[3], before);
}

TEST_F(ViewCommandsTest, HiddenManagerShortcutsPanThePicture) {
  Create();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  const struct {
    Qt::Key key;
    Extended shiftX, shiftY;
  } cases[] = {
      {Qt::Key_Left, -5, 0}, {Qt::Key_Right, 0, 0}, {Qt::Key_Down, 0, 5}, {Qt::Key_Up, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    QTest::keyClick(form.get(), c.key, Qt::ControlModifier);
    EXPECT_EQ(state.View.ShiftX, c.shiftX);
    EXPECT_EQ(state.View.ShiftY, c.shiftY);
  }
}

// The window's shortcuts come first, whichever control has the focus: the text
// boxes, the memo and the grid do not keep Ctrl+arrows for moving their cursor.
TEST_F(ViewCommandsTest, ShortcutsWorkWhateverControlHasTheFocus) {
  Create();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  const struct {
    const char* name;
    int page;
  } controls[] = {{"FName", 0}, {"EditDT", 0}, {"DavezTable", 0}, {"Comment", 1}};
  // Left is never taken back, so the expected shift grows with each control: -5, -10, -15, -20.
  // Down and Up cancel out within one pass.
  Extended shiftX = 0;
  for (const auto& control : controls) {
    SCOPED_TRACE(control.name);
    // A control on a hidden tab page cannot take the focus, so its page is brought to the front
    // first.
    Child<QTabWidget>("PageControl")->setCurrentIndex(control.page);
    auto* widget = Child<QWidget>(control.name);
    widget->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(widget->hasFocus());
    QTest::keyClick(widget, Qt::Key_Left, Qt::ControlModifier);
    shiftX -= 5;
    EXPECT_EQ(state.View.ShiftX, shiftX);
    QTest::keyClick(widget, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(state.View.ShiftY, 5);
    QTest::keyClick(widget, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(state.View.ShiftY, 0);
  }
  // Moving the focus through all four controls, the memo included, must not have raised a
  // question.
  EXPECT_TRUE(prompts.Questions.isEmpty());
}

TEST_F(ViewCommandsTest, MenuShortcutsReachTheirCommands) {
  Create();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  QTest::keyClick(form.get(), Qt::Key_F7);
  EXPECT_TRUE(state.View.ShowNumbers);
  QTest::keyClick(form.get(), Qt::Key_F6);
  EXPECT_TRUE(state.View.SpinOn);
  // Any value other than 120 would do; it makes the reset by F8 visible.
  state.View.Scale = 7;
  QTest::keyClick(form.get(), Qt::Key_F8);
  EXPECT_EQ(state.View.Scale, 120);
  QTest::keyClick(form.get(), Qt::Key_F5);
  EXPECT_FALSE(state.DisplayMode);
}

// The picture is no control: pressing a mouse button on it leaves the focus
// where it was, so neither the dt box nor the memo is left.
TEST_F(ViewCommandsTest, ClickOnThePictureKeepsTheFocus) {
  Create();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  auto* area = form->findChild<QWidget*>("DrawArea");
  ASSERT_NE(area, nullptr);
  auto* edit = Child<QLineEdit>("EditDT");
  edit->setFocus(Qt::TabFocusReason);
  // The text is changed but not applied. If the click took the focus away, the box would be left
  // and state.Dt would become 0.5 instead of staying 0.001.
  edit->setText("0.5");
  QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_EQ(state.Dt, 0.001L);

  Child<QTabWidget>("PageControl")->setCurrentIndex(1);
  auto* memo = Child<QPlainTextEdit>("Comment");
  memo->setFocus(Qt::TabFocusReason);
  // Changed text in the memo, so that a loss of focus would have something to act on; no question
  // may appear.
  memo->setPlainText("typed");
  QTest::mouseClick(area, Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
  EXPECT_TRUE(memo->hasFocus());
  EXPECT_TRUE(prompts.Questions.isEmpty());
}

TEST_F(ViewCommandsTest, RightDragUpwardsZoomsIn) {
  Create();
  auto* area = form->findChild<QWidget*>("DrawArea");
  ASSERT_NE(area, nullptr);
  QTest::mousePress(area, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
  QTest::mouseRelease(area, Qt::RightButton, Qt::NoModifier, QPoint(100, 90));
  // Ten pixels upwards raise the scale from 120 to 150, which is 3 for each pixel. The right
  // button must leave the spin at zero.
  EXPECT_EQ(state.View.Scale, 150);
  EXPECT_EQ(state.View.Spin, AngleSet{});
}

TEST_F(ViewCommandsTest, LeftDragTurnsTheParticleView) {
  Create();
  Action("Davez1")->trigger();
  auto* area = form->findChild<QWidget*>("DrawArea");
  QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, QPoint(60, 30));
  // The drag goes 50 pixels right and 20 down, at 0.01 per pixel: Phi falls by 0.5 and Teta rises
  // by 0.2. The comparison allows a tolerance because 0.01 has no exact binary form.
  EXPECT_NEAR(static_cast<double>(state.View.Orientation.Phi), -0.5, 1e-15);
  EXPECT_NEAR(static_cast<double>(state.View.Orientation.Teta), 0.2, 1e-15);
}

}  // namespace
}  // namespace orbenza::testing
