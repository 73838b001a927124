// A very narrow main window: the commentary memo, narrower than its scroll
// bars, must settle instead of showing and hiding them for ever.

#include <QApplication>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

#include "HangWatch.h"
#include "support/FormFixture.h"

namespace orbenza::testing {
namespace {

class NarrowWindowTest : public FormFixture {};

TEST_F(NarrowWindowTest, CommentaryMemoSettlesAtEveryWidth) {
  Create();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  auto* memo = Child<QPlainTextEdit>("Comment");
  memo->setPlainText("one two three\nfour five six seven\n1E-5000 " + QString(60, '9'));
  Child<QTabWidget>("PageControl")->setCurrentIndex(1);
  HangWatch watch;
  qApp->installEventFilter(&watch);
  for (int width = 200; width <= 320; ++width) {
    watch.Reset();
    form->resize(width, 465);
    QApplication::processEvents();
  }
  qApp->removeEventFilter(&watch);
  EXPECT_TRUE(memo->isVisible());
}

}  // namespace
}  // namespace orbenza::testing
