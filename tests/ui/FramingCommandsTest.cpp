// View > "Fit All", "Follow Centre of Mass" and "Large Particles" in the window.

#include <QAction>
#include <QImage>
#include <QPushButton>
#include <QTimer>

#include "support/FormFixture.h"
#include "ui/DrawArea.h"
#include "views/Framing.h"

namespace orbenza::testing {
namespace {

class FramingCommandsTest : public FormFixture {
 protected:
  // Particles far outside the picture, as many configurations start.
  void StartOutside() {
    CreateWith("far.orbz", [](SimulationState& s) {
      PutParticle(s, 1, 40, 0, 3, 0, 0, 0);
      PutParticle(s, 2, 44, 0, -3, 0, 0, 0);
      PutParticle(s, 3, 52, 1, 0, 0, 0, 0);
      for (int slot = 1; slot <= 3; ++slot) s.Table.A[slot] = 0;  // nothing moves
    });
    form->resize(700, 500);
    form->FormPaint();
  }
  // The non-black pixels of the drawing area's visible part, and their box.
  struct Dots {
    int Count = 0, Left = 1 << 20, Top = 1 << 20, Right = -1, Bottom = -1;
  };
  Dots Drawn() const {
    const QImage& picture = form->Picture();
    const DrawArea* area = Child<DrawArea>("DrawArea");
    Dots dots;
    for (int y = 0; y < area->height(); ++y)
      for (int x = 0; x < area->width(); ++x) {
        if (picture.pixel(x, y) == qRgb(0, 0, 0)) continue;
        ++dots.Count;
        dots.Left = std::min(dots.Left, x);
        dots.Right = std::max(dots.Right, x);
        dots.Top = std::min(dots.Top, y);
        dots.Bottom = std::max(dots.Bottom, y);
      }
    return dots;
  }
};

TEST_F(FramingCommandsTest, FitAllPutsEveryDotInsideAndKeepsTheOrientation) {
  StartOutside();
  state.View.Orientation = {0.2L, -0.4L, 0.1L};
  EXPECT_LT(Drawn().Count, 12);
  Action("FitAll1")->trigger();
  const Dots dots = Drawn();
  EXPECT_EQ(dots.Count, 12);
  const DrawArea* area = Child<DrawArea>("DrawArea");
  EXPECT_GE(dots.Left, kFitMargin);
  EXPECT_GE(dots.Top, kFitMargin);
  EXPECT_LE(dots.Right, area->width() - 1 - kFitMargin);
  EXPECT_LE(dots.Bottom, area->height() - 1 - kFitMargin);
  EXPECT_EQ(state.View.Orientation, (AngleSet{0.2L, -0.4L, 0.1L}));

  // Move to center undoes it as it undoes any pan and zoom.
  Action("MoveToCenter1")->trigger();
  EXPECT_EQ(state.View.Scale, 120);
  EXPECT_EQ(state.View.ShiftX, 0);
}

TEST_F(FramingCommandsTest, FollowKeepsTheCentreOfMassAtTheCentreDuringARun) {
  CreateWith("drift.orbz", [](SimulationState& s) {
    PutParticle(s, 1, 0, 0, 0, 2000, 0, 0);  // moves 2 per step to the right
    PutParticle(s, 2, 1, 0, 0, 2000, 0, 0);
    s.Table.A[1] = s.Table.A[2] = 0;
  });
  Action("FollowCentre1")->trigger();
  EXPECT_TRUE(Action("FollowCentre1")->isChecked());
  form->SetAfterStepObserver([&] {
    if (state.TimeCounter == 20) QTimer::singleShot(0, Child<QPushButton>("Go"), &QPushButton::click);
  });
  Child<QPushButton>("Go")->click();
  ASSERT_EQ(state.TimeCounter, 20);
  // Mean x 40.5, drawn on the centre: the two dots lie 60 pixels either side of it.
  EXPECT_EQ(state.View.ShiftX, -40.5L * 60);
  const Dots dots = Drawn();
  EXPECT_EQ(dots.Count, 8);
  EXPECT_EQ(dots.Left + dots.Right, 2 * state.View.CentreX + 1);

  // Unticked, the picture stays where it was followed to.
  Action("FollowCentre1")->trigger();
  EXPECT_FALSE(state.View.FollowCentre);
  EXPECT_EQ(state.View.ShiftX, -40.5L * 60);
}

TEST_F(FramingCommandsTest, LargeParticlesIsOffByDefaultAndTheTicksOffLeaveThePicture) {
  StartOutside();
  Action("FitAll1")->trigger();
  const QImage plain = form->Picture().copy();
  EXPECT_FALSE(Action("LargeParticles1")->isChecked());
  EXPECT_FALSE(Action("FollowCentre1")->isChecked());
  Action("LargeParticles1")->trigger();
  EXPECT_EQ(Drawn().Count, 48);
  Action("LargeParticles1")->trigger();
  EXPECT_EQ(Drawn().Count, 12);
  EXPECT_EQ(form->Picture(), plain);
}

}  // namespace
}  // namespace orbenza::testing
